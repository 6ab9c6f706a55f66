#!/bin/sh
# docs/' pictures against what tools/pictures.sh draws with the tool of this build:
# the same files, byte for byte, and no other frame of the morph.
#   pictures_test.sh TOOL SOURCE_DIR
set -eu
tool=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$src/tools/pictures.sh" "$tmp" "$tool" >/dev/null
fail=0
drawn=$(cd "$tmp" && find . -type f | LC_ALL=C sort)
kept=$( (cd "$src/docs" && ls gallery.png morph.gif morph/*) | sed 's|^|./|' | LC_ALL=C sort)
if [ "$drawn" != "$kept" ]; then
  echo "FAIL: docs/ holds"; echo "$kept"; echo "but tools/pictures.sh draws"; echo "$drawn"; fail=1
fi
for f in $drawn; do
  if ! cmp -s "$tmp/$f" "$src/docs/$f"; then
    echo "FAIL: docs/${f#./} is not what tools/pictures.sh draws: run make pictures"; fail=1
  fi
done
[ $fail = 0 ] && echo "pictures: $(echo "$drawn" | wc -l) files as tools/pictures.sh draws them"
exit $fail
