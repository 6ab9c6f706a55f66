#!/usr/bin/env bash
# zentrix-tool trace/render/gallery from the outside: exit codes, no file on bad
# arguments, the PNG files that a good command line writes.
# Usage: tool_render_test.sh path/to/zentrix-tool
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0

expect() {  # expect CODE ARGS...: the exit code, and one line on stderr for 2
    local want=$1; shift
    "$tool" "$@" >"$dir/out" 2>"$dir/err"
    local got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL: $* exited $got, expected $want"; fail=1
    fi
    if [ "$want" = 2 ] && [ "$(wc -l <"$dir/err")" != 1 ]; then
        echo "FAIL: $* did not print one line on stderr"; fail=1
    fi
}

while read -r args; do
    expect 2 render $args
done <<LIST
--seed 1 --step 10 --frames 5
--seed 1 --step 10 --frames 5 --out
--seed x --step 10 --frames 5 --out $dir/a.png
--seed 1 --step -3 --frames 5 --out $dir/a.png
--seed 1 --step 10 --frames 0 --out $dir/a.png
--seed 1 --step 10 --frames 5 --size 0x600 --out $dir/a.png
--seed 1 --step 10 --frames 5 --size 800 --out $dir/a.png
--seed 1 --step 10 --frames 5 --size 800x600x2 --out $dir/a.png
--seed 1 --step 10 --frames 5 --move3d 2 --out $dir/a.png
--seed 1 --step 10 --frames 5 --every 0 --out $dir/d
--seed 1 --step 10 --frames 5 --bogus --out $dir/a.png
LIST
expect 2 trace --seed 1 --step 10
expect 2 trace --seed 1 --step 10 --frames 3 --out $dir/a.png
expect 2 gallery
expect 2 gallery --out $dir/a.png extra
if [ -n "$(ls -A "$dir" | grep -v '^out$\|^err$')" ]; then
    echo "FAIL: a bad command line left a file: $(ls "$dir")"; fail=1
fi

expect 1 render --seed 1 --step 10 --frames 5 --out "$dir/missing/a.png"
grep -q "$dir/missing/a.png" "$dir/err" || { echo "FAIL: the error does not name the file"; fail=1; }
expect 1 gallery --out "$dir/missing/g.png"

expect 0 render --seed 1 --size 320x240 --step 16 --frames 7 --out "$dir/a.png"
[ -s "$dir/a.png" ] || { echo "FAIL: no PNG written"; fail=1; }
expect 0 render --seed 1 --size 320x240 --step 16 --frames 7 --every 3 --out "$dir/frames"
[ "$(ls "$dir/frames")" = "$(printf 'frame-00003.png\nframe-00006.png')" ] || {
    echo "FAIL: --every 3 of 7 frames wrote: $(ls "$dir/frames")"; fail=1; }
expect 0 gallery --out "$dir/g.png"

expect 0 trace --seed 1 --step 10 --frames 300 --move3d 0
[ "$(wc -l <"$dir/out")" = 301 ] || { echo "FAIL: trace of 300 frames is not 301 lines"; fail=1; }
[ "$(head -1 "$dir/out" | wc -w)" = 17 ] || { echo "FAIL: the trace has not 17 columns"; fail=1; }
# The first bounce at the bottom edge: DriftY (column 14) turns negative in frame 163.
first=$(awk 'NR > 1 && $14 < 0 { print $1; exit }' "$dir/out")
[ "$first" = 163 ] || { echo "FAIL: first bottom bounce in frame $first"; fail=1; }

exit $fail
