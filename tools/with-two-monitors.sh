#!/usr/bin/env bash
# Runs a command in a Wine world with two monitors: 800 x 600 at (0, 0), the
# primary, and 640 x 480 at (800, 0) (ZX_HEADS to change them). Wine reads the
# layout from libXinerama when the X server has no RANDR, so the X server runs
# without it and a stand-in library that reports those heads comes first on the
# library path, built 32-bit for Wine and 64-bit for openbox, the window manager
# that gives the maximised saver window its size. Its own prefix, build/wine-two;
# no virtual desktop, which can only have one monitor.
#   tools/with-two-monitors.sh wine build/win32/tests/e2e/e2e_two_monitors.exe
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${ZX_TWO_MONITORS_DIR:-$root/build/wine-two}
source=$root/tests/e2e/two_monitors/xinerama_standin.c
for bits in 32 64; do
  lib=$dir/lib$bits/libXinerama.so.1
  if [ ! -f "$lib" ] || [ "$source" -nt "$lib" ]; then
    mkdir -p "$(dirname "$lib")"
    gcc -m$bits -shared -fPIC -O2 -Wall -Wl,-soname,libXinerama.so.1 -o "$lib" "$source"
  fi
done

export ZX_HEADS=${ZX_HEADS:-800x600+0+0,640x480+800+0}
# Each program loads the copy of its own word size and passes over the other.
export LD_LIBRARY_PATH=$dir/lib32:$dir/lib64${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
unset ZX_KEEP_DISPLAY
ZX_WINE_DIR=$dir ZX_DESKTOP=none ZX_SCREEN=${ZX_SCREEN:-1440x600} \
  ZX_XVFB_ARGS="-extension RANDR" ZX_WINDOW_MANAGER="${ZX_WINDOW_MANAGER-openbox --sm-disable}" \
  exec "$root/tools/with-wine.sh" "$@"
