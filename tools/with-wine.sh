#!/usr/bin/env bash
# Runs a command inside a private Wine world: its own prefix (under build/wine
# unless ZX_WINE_DIR says otherwise), a private Xvfb display, and a Wine virtual
# desktop of 800 x 600 (ZX_DESKTOP), so that nothing depends on a display or a
# prefix the machine happens to have. Tears both down afterwards.
#   tools/with-wine.sh wine build/win32/Zentrix.scr /s
# ZX_WINE_FRESH=1 makes the world in a new folder under build/wine-worlds and
# removes it afterwards: one for each Windows test, so that tests run side by side.
# A prefix is never booted in place: the first world of each desktop boots one
# into build/wine-templates (once, under a lock) and every prefix is a copy of it.
# ZX_DESKTOP=none runs Wine on the X screen itself, whose size ZX_SCREEN gives, with
# no window manager: Wine places and sizes its windows itself. ZX_XVFB_ARGS adds
# arguments to the X server (tools/with-two-monitors.sh uses all three).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
desktop=${ZX_DESKTOP:-800x600}
screen=${ZX_SCREEN:-$desktop}
[ "$screen" != none ] || screen=800x600
if [ "${ZX_WINE_FRESH:-}" = 1 ]; then
  mkdir -p "$root/build/wine-worlds"
  ZX_WINE_DIR=$(mktemp -d "$root/build/wine-worlds/world-XXXXXX")
  export ZX_WINE_DIR ZX_WINE_REMOVE=1
  unset ZX_WINE_FRESH
fi
wine_dir=${ZX_WINE_DIR:-$root/build/wine}
mkdir -p "$wine_dir"

export WINEPREFIX="$wine_dir/prefix"
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A private display unless the caller keeps its own: the script runs again inside
# one that tools/with-xvfb.sh makes (and stops afterwards) at the desktop's size,
# or at ZX_SCREEN without a virtual desktop.
if [ -z "${ZX_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
  exec "$root/tools/with-xvfb.sh" -screen "${screen}x24" env ZX_KEEP_DISPLAY=1 "$0" "$@"
fi
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ "${ZX_WINE_REMOVE:-}" = 1 ]; then
    # The server goes a moment after -k; its files in the prefix with it.
    wineserver -w >/dev/null 2>&1 || true
    # Only a world that ZX_WINE_FRESH made: the flag reaches the script again through
    # the environment (inside its display, and in whatever it runs).
    case $wine_dir in "$root"/build/wine-worlds/world-*) rm -rf "$wine_dir" ;; esac
  fi
}
trap cleanup EXIT

# Bump the version when the set-up below changes, so that existing prefixes get it.
stamp_name=.zentrix-setup-3-desktop-$desktop
templates=$root/build/wine-templates
template=$templates/desktop-$desktop/prefix

# Boots a prefix at $WINEPREFIX and sets it up for the desktop.
boot_prefix() {
  wineboot -i >"$1" 2>&1 || true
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
  touch "$WINEPREFIX/$stamp_name"
}

if [ ! -f "$WINEPREFIX/$stamp_name" ]; then
  mkdir -p "$templates"
  # One boot for all the worlds that start at once; the others wait for it.
  (
    flock 9
    if [ ! -f "$template/$stamp_name" ]; then
      rm -rf "$template" "$template.boot"
      mkdir -p "$(dirname "$template")"
      export WINEPREFIX=$template.boot
      boot_prefix "$templates/wineboot-$desktop.log"
      mv "$template.boot" "$template"
    fi
  ) 9>"$templates/.lock"
  rm -rf "$WINEPREFIX"
  # A whole copy rather than links: tests overwrite files of the system directory.
  cp -a --reflink=auto "$template" "$WINEPREFIX"
fi

# The world's own processes (services, devices, the desktop) start before the
# command, so that it starts in a world that is up, and what they print goes to
# start.log rather than into the command's output; should one of them fail, a note
# says so (in words that a test's check for a fault of its own programs passes over).
wineboot >"$wine_dir/start.log" 2>&1 || true
if grep -q "Unhandled" "$wine_dir/start.log"; then
  echo "with-wine: a process of the Wine world's own start failed:" >&2
  grep "Unhandled" "$wine_dir/start.log" | sed 's/^/  /; s/Unhandled/unhandled/' >&2
fi

"$@"
