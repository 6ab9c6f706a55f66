#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) over the product's sources, each with the
# compile command of its own build: the native build's (core, tools, the hack), and
# the Windows cross build's for host/win32, which clang reads as the mingw-w64 target
# from the cross compiler's name in the commands, with the cross compiler's own
# headers. Both builds are configured under build/tidy-* (only the Wayland host is
# built, for its generated protocol headers).
# Prints the findings and a count for each build; exits 1 when there is any.
#   tools/tidy.sh
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}
status=0
cmake -S . -B build/tidy-native -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null || exit 2
# The Wayland host includes the protocol headers that its build generates.
cmake --build build/tidy-native -j "$jobs" --target zentrix-wayland >/dev/null || exit 2
toolchain=()  # only when the folder is first configured; CMake warns afterwards
[ -f build/tidy-win32/CMakeCache.txt ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake)
cmake -S . -B build/tidy-win32 "${toolchain[@]}" -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null || exit 2
# The C++ library headers that the cross g++ uses, which clang does not look for (not
# GCC's own intrinsics, which clang has its own of).
gcc_include=$(i686-w64-mingw32-g++ -E -x c++ -v /dev/null 2>&1 |
  sed -n '/#include <...> search starts here/,/End of search list/p' | grep '^ .*/c++' | sed 's/^ //')
win_args=()
for d in $gcc_include; do win_args+=("--extra-arg=-isystem$d"); done
run() {  # build folder, source files...
  local dir=$1; shift
  printf '%s\n' "$@" | xargs -P "$jobs" -n 4 clang-tidy -p "$dir" --quiet "${extra[@]}" 2>/dev/null |
    grep -E '^[^ ].*(warning|error):' | sort -u
}
native_sources=$(git ls-files 'extended/*.cpp' 'types/*.cpp' 'shapes/*.cpp' 'render/*.cpp' \
                               'host/common/*.cpp' 'host/x11/*.cpp' 'host/wayland/*.cpp' 'tools/*.cpp' \
                               ':!tools/measure/*')
extra=()
native=$(run build/tidy-native $native_sources)
extra=(--extra-arg=-Wno-unknown-warning-option "${win_args[@]}")
windows=$(run build/tidy-win32 $(git ls-files 'host/win32/*.cpp' 'tools/measure/*.cpp'))
for part in native windows; do
  found=${!part}
  count=$(printf '%s' "$found" | grep -c . || true)
  echo "tidy: $part: $count findings"
  [ -n "$found" ] && { printf '%s\n' "$found"; status=1; }
done
exit $status
