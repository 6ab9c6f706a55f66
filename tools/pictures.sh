#!/usr/bin/env bash
# make pictures: the pictures of docs/figures.md that the tool draws (the gallery of
# every figure, and one morph animated and still by still) into FOLDER, docs/ unless
# given, with TOOL, the native build's unless given. The test `pictures` draws them
# again and holds docs/ to them byte for byte.
#   tools/pictures.sh [FOLDER [TOOL]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs}
tool=${2:-$root/build/native/tools/zentrix-tool}
[ -x "$tool" ] || { echo "pictures: no $tool; run make native first" >&2; exit 1; }
mkdir -p "$out/morph"
rm -f "$out"/morph/frame-*.png
"$tool" gallery --out "$out/gallery.png"
# Frames 301 to 600 of seed 5: the rest on one figure, then the morph into the next.
"$tool" render --seed 5 --size 640x480 --step 10 --frames 600 --every 2 --from 301 --gif "$out/morph.gif"
"$tool" render --seed 5 --size 640x480 --step 10 --frames 600 --every 20 --from 500 --out "$out/morph"
