#!/usr/bin/env bash
# Runs Zentrix.scr full screen with the frame-rate overlay for ZX_RUN_SECONDS (10 by
# default) on a private Xvfb of ZX_DESKTOP (800x600 by default), then prints the
# saver process's CPU time (user + system, from /proc) and saves the screen and a
# close-up of the overlay under build/measure/.
#   ZX_DESKTOP=1920x1080 tools/measure.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scr="$root/build/win32/Zentrix.scr"
[ -f "$scr" ] || { echo "measure: build Zentrix.scr first (make win32)" >&2; exit 1; }
desktop=${ZX_DESKTOP:-800x600}
out="$root/build/measure"
mkdir -p "$out"
export ZX_DESKTOP="$desktop" ZX_M_OUT="$out" ZX_M_SCR="$scr" ZX_M_SECONDS="${ZX_RUN_SECONDS:-10}"
# A display of its own, so that the size is the one asked for.
unset DISPLAY
ZX_WINE_DIR="$root/build/wine-$desktop" tools/with-wine.sh bash -c '
  wine reg add "HKLM\\Software\\Zentrix" /v ShowFPS /t REG_SZ /d 1 /f >/dev/null 2>&1
  wine "$ZX_M_SCR" /s &
  saver=$!
  sleep "$ZX_M_SECONDS"
  tick=$(getconf CLK_TCK)
  # wine becomes the Windows process itself, so $saver is the saver.
  if [ -r /proc/$saver/stat ]; then
    read -r utime stime < <(awk "{print \$14, \$15}" /proc/$saver/stat)
    echo "measure: $ZX_DESKTOP after $ZX_M_SECONDS s: user $((utime * 1000 / tick)) ms, system $((stime * 1000 / tick)) ms"
  fi
  import -window root "$ZX_M_OUT/screen-$ZX_DESKTOP.png"
  convert "$ZX_M_OUT/screen-$ZX_DESKTOP.png" -crop 200x40+0+0 -scale 400% "$ZX_M_OUT/overlay-$ZX_DESKTOP.png"
  echo "measure: $ZX_M_OUT/overlay-$ZX_DESKTOP.png"
  xdotool key space
  wait "$saver" || true
  wine reg delete "HKLM\\Software\\Zentrix" /f >/dev/null 2>&1 || true
'
