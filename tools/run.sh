#!/usr/bin/env bash
# The main job: build Zentrix.scr and show it running under Wine.
#  - With a display (DISPLAY set and reachable): the saver runs full screen inside a
#    Wine virtual desktop window of 800 x 600 (ZX_DESKTOP=WxH to change) on that
#    display, until a key press, a click or mouse movement ends it.
#  - Without one: it runs on a private Xvfb for a few seconds (ZX_RUN_SECONDS, 6 by
#    default); screenshots of the screen go to build/run/ and their paths are printed.
# Settings and password come from make run's own prefix, build/wine; the tests have
# theirs (build/wine-test), so that a test run never removes what the dialog saved.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

make --no-print-directory win32
scr="$root/build/win32/Zentrix.scr"
[ -f "$scr" ] || { echo "run: $scr was not built" >&2; exit 1; }

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "run: Zentrix.scr /s in a Wine desktop on $DISPLAY; press a key to end it"
  ZX_KEEP_DISPLAY=1 tools/with-wine.sh wine "$scr" /s
  exit 0
fi

out="$root/build/run"
mkdir -p "$out"
rm -f "$out"/zentrix-*.png
export ZX_RUN_OUT="$out" ZX_RUN_SCR="$scr" ZX_RUN_SECONDS="${ZX_RUN_SECONDS:-6}"
tools/with-wine.sh bash -c '
  wine "$ZX_RUN_SCR" /s &
  saver=$!
  for n in $(seq 1 "$ZX_RUN_SECONDS"); do
    sleep 1
    if [ $((n % 2)) -eq 0 ]; then
      shot="$ZX_RUN_OUT/zentrix-${n}s.png"
      import -window root "$shot" && echo "run: screenshot after ${n} s: $shot"
    fi
  done
  xdotool key space   # a key press ends the saver
  wait "$saver" && echo "run: the saver ended with exit code 0"
'
