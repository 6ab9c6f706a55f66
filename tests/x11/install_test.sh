#!/usr/bin/env bash
# cmake --install of the native build, with a prefix and with DESTDIR: the hack in
# libexec/xscreensaver, its XML in share/xscreensaver/config, its man page in man6
# (compressed), its desktop entry in applications/screensavers naming the hack where
# this install put it, and bin/zentrix-xscreensaver (with its man page) told the same;
# zentrix-wayland in bin with its man page.
#   install_test.sh path/to/cmake path/to/build
set -u
cmake=$1 build=$2
dir=$(mktemp -d)
[ -n "$dir" ] || { echo "FAIL: no scratch folder"; exit 1; }
trap 'rm -rf "$dir"' EXIT
fail=0
check() {  # check ROOT PREFIX: the files under ROOT/usr, installed for PREFIX
  for f in libexec/xscreensaver/zentrix share/xscreensaver/config/zentrix.xml share/man/man6/zentrix.6.gz \
           share/applications/screensavers/zentrix.desktop bin/zentrix-xscreensaver \
           share/man/man1/zentrix-xscreensaver.1.gz; do
    [ -f "$1/usr/$f" ] || { echo "FAIL: $1/usr/$f is missing"; fail=1; }
  done
  [ -x "$1/usr/libexec/xscreensaver/zentrix" ] || { echo "FAIL: the hack is not executable"; fail=1; }
  gzip -t "$1/usr/share/man/man6/zentrix.6.gz" 2>/dev/null || { echo "FAIL: the man page is not gzip"; fail=1; }
  [ -x "$1/usr/bin/zentrix-xscreensaver" ] || { echo "FAIL: zentrix-xscreensaver is not executable"; fail=1; }
  grep -qx "HACK_DIR=$2/libexec/xscreensaver" "$1/usr/bin/zentrix-xscreensaver" ||
    { echo "FAIL: zentrix-xscreensaver does not look for the hack in $2/libexec/xscreensaver"; fail=1; }
  [ -x "$1/usr/bin/zentrix-wayland" ] && gzip -t "$1/usr/share/man/man6/zentrix-wayland.6.gz" 2>/dev/null ||
    { echo "FAIL: zentrix-wayland or its man page is missing from bin and man6"; fail=1; }
  grep -qx "Exec=$2/libexec/xscreensaver/zentrix --root" "$1/usr/share/applications/screensavers/zentrix.desktop" ||
    { echo "FAIL: the desktop entry does not run $2/libexec/xscreensaver/zentrix"; fail=1; }
}
"$cmake" --install "$build" --prefix "$dir/a/usr" >/dev/null || fail=1
check "$dir/a" "$dir/a/usr"
DESTDIR="$dir/b" "$cmake" --install "$build" --prefix /usr >/dev/null || fail=1
check "$dir/b" /usr
# Nothing else of the project is installed.
extra=$(cd "$dir/b/usr" && find . -type f | grep -v 'zentrix' || true)
[ -z "$extra" ] || { echo "FAIL: also installed: $extra"; fail=1; }
exit $fail
