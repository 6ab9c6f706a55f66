#!/usr/bin/env bash
# cmake --install of the native build, with a prefix and with DESTDIR: the hack in
# libexec/xscreensaver, its XML in share/xscreensaver/config, its man page in man6.
#   install_test.sh path/to/cmake path/to/build
set -u
cmake=$1 build=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() {  # check ROOT: the three files under ROOT/usr
  for f in libexec/xscreensaver/zentrix share/xscreensaver/config/zentrix.xml share/man/man6/zentrix.6; do
    [ -f "$1/usr/$f" ] || { echo "FAIL: $1/usr/$f is missing"; fail=1; }
  done
  [ -x "$1/usr/libexec/xscreensaver/zentrix" ] || { echo "FAIL: the hack is not executable"; fail=1; }
}
"$cmake" --install "$build" --prefix "$dir/a/usr" >/dev/null || fail=1
check "$dir/a"
DESTDIR="$dir/b" "$cmake" --install "$build" --prefix /usr >/dev/null || fail=1
check "$dir/b"
# Nothing else of the project is installed.
extra=$(cd "$dir/b/usr" && find . -type f | grep -v 'zentrix' || true)
[ -z "$extra" ] || { echo "FAIL: also installed: $extra"; fail=1; }
exit $fail
