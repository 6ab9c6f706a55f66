#!/usr/bin/env bash
# Installs what a build or its tests need on a Debian 12 machine, by group: each
# make target names the groups it needs (tools/setup.sh native native-test ...), so
# that a Linux user who builds the hack gets no Wine and no cross compiler.
# Idempotent: it only calls apt when a package is missing, and only adds the i386
# architecture (for Wine's 32-bit half) when a group needs it and it is not there.
set -euo pipefail

group_packages() {
  case "$1" in
    # The native build: the tool, the hack (Xlib with MIT-SHM), zentrix-wayland
    # (libwayland-client, wayland-scanner and the protocol files it reads, xkbcommon),
    # the benchmark and the unit tests, which the build compiles too.
    native) echo cmake make g++ pkg-config python3 libgtest-dev googletest libbenchmark-dev \
                 libpng-dev libgif-dev libx11-dev libxext-dev \
                 libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev ;;
    # Its tests: the pictures' check, private X servers and their tools, the real
    # daemon, the XML check, the shared-memory listing (ipcs) and the unprivileged run
    # (setpriv); a private headless sway, its captures (grim), a key (wtype), the idle
    # daemon (swayidle) and wayvnc, whose seat devices the tests' input goes through.
    native-test) echo python3-pil xvfb xdotool x11-utils xscreensaver xscreensaver-data \
                      libxml2-utils util-linux sway grim wtype swayidle wayvnc ;;
    # Zentrix.scr and the Windows tests, built with the cross compiler and
    # GoogleTest's sources.
    win32) echo cmake make python3 g++-mingw-w64-i686 googletest ;;
    # Wine with its 32-bit half on a private X server; the two-monitor test's 32-bit
    # stand-in libXinerama.
    win32-test) echo wine wine32:i386 xvfb xdotool x11-utils gcc-multilib python3-pil ;;
    # The page.
    web) echo cmake make emscripten nodejs ;;
    # The page's tests in a headless browser.
    web-test) echo chromium ;;
    # make run's screenshots without a display.
    run) echo imagemagick ;;
    # make sanitize, make fuzz and make tidy: clang with its sanitizer and libFuzzer
    # runtimes, and clang-tidy.
    analysis) echo clang libclang-rt-14-dev clang-tidy ;;
    # tools/measure.sh counts the frame's instructions.
    measure) echo valgrind ;;
    # make dist: the commit's time (git), the package's tools, the setup program's
    # compiler (NSIS) and the README as HTML (Debian's own Python).
    dist) echo git dpkg-dev binutils gzip python3 python3-markdown nsis ;;
    # The release's tests: the package's checker, and unzip for the zip.
    dist-test) echo lintian unzip ;;
    # The page's and the read-me's checkers (Lighthouse, axe-core): node's npm (Debian
    # packages it apart from node; other builds of node bring their own) and the
    # browser; the checkers themselves come from the npm registry (below).
    checks) command -v npm >/dev/null || echo npm; echo nodejs chromium ;;
    # The measuring scripts' name for what they need.
    --measure) echo "$(group_packages native) $(group_packages native-test) $(group_packages win32)" \
                    "$(group_packages win32-test) $(group_packages measure)" ;;
    *) echo "setup: unknown group '$1'" >&2; return 1 ;;
  esac
}

[ "$#" -gt 0 ] || { echo "usage: tools/setup.sh GROUP... (native native-test win32 win32-test web web-test run analysis measure dist dist-test checks)" >&2; exit 2; }

# The checkers, as package.json and its lockfile name them, into build/npm (npm ci:
# exactly the locked versions); again only when the lockfile changed.
npm_checkers() {
  local root dir
  root=$(cd "$(dirname "$0")/.." && pwd)
  dir=$root/build/npm
  cmp -s "$root/package-lock.json" "$dir/installed.lock" && return 0
  mkdir -p "$dir"
  cp "$root/package.json" "$root/package-lock.json" "$dir/"
  echo "setup: installing the checkers of package.json into build/npm"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$root/package-lock.json" "$dir/installed.lock"
}
finish() {
  case " $* " in *" checks "*) npm_checkers ;; esac
}
packages=()
for group in "$@"; do
  list=$(group_packages "$group")
  read -r -a words <<<"$list"
  packages+=("${words[@]}")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

need_i386=0
case " ${packages[*]} " in
  *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  case "$status" in ii*) ;; *) missing+=("$p") ;; esac
done

if [ "$need_i386" -eq 0 ] && [ "${#missing[@]}" -eq 0 ]; then
  finish "$@"
  exit 0
fi
if [ "${#sudo_cmd[@]}" -gt 0 ] && ! command -v sudo >/dev/null; then
  echo "setup: need root or sudo to install ${missing[*]}" >&2
  exit 1
fi

if [ "$need_i386" -eq 1 ]; then
  echo "setup: adding the i386 architecture for Wine"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
if [ "${#missing[@]}" -gt 0 ]; then
  # Each package once, whichever groups named it.
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
finish "$@"
