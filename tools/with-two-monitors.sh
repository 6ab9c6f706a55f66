#!/usr/bin/env bash
# Runs a command in a Wine world with two monitors: 800 x 600 at (0, 0), the
# primary, and 640 x 480 at (800, 0) (ZX_HEADS to change them). Wine reads the
# layout from libXinerama when the X server has no RANDR, so the X server runs
# without it and a 32-bit stand-in library that reports those heads comes first on
# the library path (64-bit programs pass over it), built into build/wine-two. A
# fresh prefix of its own each time (tools/with-wine.sh, ZX_WINE_FRESH); no virtual
# desktop, which can only have one monitor, and no window manager.
#   tools/with-two-monitors.sh tools/wine-run.sh build/win32/tests/win32/e2e/e2e_two_monitors.exe
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${ZX_TWO_MONITORS_DIR:-$root/build/wine-two}
source=$root/tests/win32/e2e/two_monitors/xinerama_standin.c
lib=$dir/lib/libXinerama.so.1
if [ ! -f "$lib" ] || [ "$source" -nt "$lib" ]; then
  mkdir -p "$(dirname "$lib")"
  gcc -m32 -shared -fPIC -O2 -Wall -Wl,-soname,libXinerama.so.1 -o "$lib.$$" "$source"
  mv "$lib.$$" "$lib"
fi

export ZX_HEADS=${ZX_HEADS:-800x600+0+0,640x480+800+0}
export LD_LIBRARY_PATH=$dir/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
unset ZX_KEEP_DISPLAY
ZX_WINE_FRESH=1 ZX_DESKTOP=none ZX_SCREEN=${ZX_SCREEN:-1440x600} ZX_XVFB_ARGS="-extension RANDR" \
  exec "$root/tools/with-wine.sh" "$@"
