#!/usr/bin/env bash
# Runs a command inside a private Wine world: its own prefix (under build/wine
# unless ZX_WINE_DIR says otherwise), a private Xvfb display, and a Wine virtual
# desktop of 800 x 600 (ZX_DESKTOP), so that nothing depends on a display or a
# prefix the machine happens to have. Tears both down afterwards.
#   tools/with-wine.sh ctest --test-dir build/win32
# ZX_DESKTOP=none runs Wine on the X screen itself, whose size ZX_SCREEN gives, with
# no window manager: Wine places and sizes its windows itself. ZX_XVFB_ARGS adds
# arguments to the X server (tools/with-two-monitors.sh uses all three).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
wine_dir=${ZX_WINE_DIR:-$root/build/wine}
desktop=${ZX_DESKTOP:-800x600}
screen=${ZX_SCREEN:-$desktop}
[ "$screen" != none ] || screen=800x600
mkdir -p "$wine_dir"

export WINEPREFIX="$wine_dir/prefix"
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [ -z "${ZX_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
  # -displayfd lets the server pick a free display number and write it down.
  rm -f "$wine_dir/display"
  # shellcheck disable=SC2086 # ZX_XVFB_ARGS is a list of words
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp ${ZX_XVFB_ARGS:-} \
    3>"$wine_dir/display" 2>"$wine_dir/xvfb.log" &
  xvfb_pid=$!
  display_no=
  for _ in $(seq 100); do
    display_no=$(tr -dc 0-9 <"$wine_dir/display" 2>/dev/null || true)
    [ -n "$display_no" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display_no" ] || { echo "with-wine: Xvfb did not start, see $wine_dir/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$display_no"
fi

# Bump the version when the set-up below changes, so that existing prefixes get it.
stamp="$WINEPREFIX/.zentrix-setup-3-desktop-$desktop"
if [ ! -f "$stamp" ]; then
  wineboot -i >"$wine_dir/wineboot.log" 2>&1 || true
  if [ "$desktop" = none ]; then
    wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
    # Windows that no window manager looks after: a popup made 0 x 0 and shown
    # maximised gets its size from Wine, and what it draws reaches the screen.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  else
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop" /f >/dev/null 2>&1
  fi
  # A program that crashes ends with an exit code instead of waiting behind the
  # crash dialog until a test's time limit.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
  touch "$stamp"
fi

"$@"
