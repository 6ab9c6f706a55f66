#!/usr/bin/env bash
# Measures zentrix-wayland under a private headless sway at each size of ZX_SIZES
# ("800x600 1920x1080 3840x2160" by default): the CPU share of the client and of
# sway, against the floor client (-pace-only) that paces and commits frames and draws
# nothing. See tools/measure/wayland.py for the knobs.
#   make native && tools/measure-wayland.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
client=$root/build/native/host/wayland/zentrix-wayland
[ -f "$client" ] || { echo "measure-wayland: $client is missing (make native)" >&2; exit 1; }
bash "$root/tools/setup.sh" native-test
exec /usr/bin/python3 "$root/tools/measure/wayland.py" "$client"
