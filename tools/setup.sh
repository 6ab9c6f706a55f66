#!/usr/bin/env bash
# Installs what the builds and the Wine tests need on a Debian 12 machine.
# Idempotent: it only calls apt when a package is missing, and only adds the
# i386 architecture (for Wine's 32-bit half) when it is not there yet.
set -euo pipefail

packages=(
  cmake make g++ pkg-config python3
  libgtest-dev googletest libbenchmark-dev libpng-dev libgif-dev python3-pil
  g++-mingw-w64-i686
  wine wine32:i386
  xvfb xdotool x11-utils
  # The X11 hack and its tests: Xlib with MIT-SHM, the real daemon, the XML check,
  # the shared-memory listing (ipcs) and the unprivileged run (setpriv).
  libx11-dev libxext-dev xscreensaver xscreensaver-data libxml2-utils util-linux
  # The two-monitor test: a 32-bit stand-in libXinerama that Wine loads.
  gcc-multilib
)
# `make run` also takes screenshots; the web build and its tests (`make web`,
# `make test`) need emscripten, node and chromium.
if [ "${1:-}" = "--run" ]; then packages+=(imagemagick); fi
if [ "${1:-}" = "--web" ]; then packages+=(emscripten nodejs chromium); fi
# tools/measure.sh counts the frame's instructions.
if [ "${1:-}" = "--measure" ]; then packages+=(valgrind); fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install packages" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  case "$status" in ii*) ;; *) missing+=("$p") ;; esac
done

if [ "$need_i386" -eq 0 ] && [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

if [ "$need_i386" -eq 1 ]; then
  echo "setup: adding the i386 architecture for Wine"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
