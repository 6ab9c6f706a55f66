#!/usr/bin/env bash
# The daemon test, set up as the package's read-me says (zentrix-xscreensaver add,
# which lists a bare "zentrix"), on a machine where a zentrix is installed already in
# XScreenSaver's own hack folder, which the daemon puts first on a hack's PATH: the
# daemon must still run the copy under test. The installed one is made up in a
# private mount namespace (a copy of the hack folder with a second copy of the hack,
# mounted over it), so nothing on the machine changes. Needs root for the namespace;
# skipped without. Run under tools/with-xvfb.sh.
#   installed_hack_test.sh path/to/zentrix path/to/screen_shot
set -u
hack=$1 shot=$2
here=$(cd "$(dirname "$0")" && pwd)
hacks=/usr/libexec/xscreensaver
if [ "$(id -u)" != 0 ] || ! unshare --mount true 2>/dev/null; then
  echo "SKIP: a private mount namespace needs root"; exit 77
fi
[ -d "$hacks" ] || { echo "FAIL: no $hacks (tools/setup.sh)"; exit 1; }
dir=$(mktemp -d /tmp/zx-installed-XXXXXX)
[ -n "$dir" ] || { echo "FAIL: no scratch folder"; exit 1; }
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
mkdir "$dir/hacks"
cp -a "$hacks"/. "$dir/hacks/"
install -m 755 "$hack" "$dir/hacks/zentrix"
# The package's own step, as its read-me gives it: zentrix-xscreensaver add (a copy
# that the unprivileged user can run).
install -m 755 "$here/../../host/x11/zentrix-xscreensaver" "$dir/zentrix-xscreensaver"
export ZX_HOME_SETUP="$dir/zentrix-xscreensaver add"
exec unshare --mount --propagation private sh -c \
  'mount --bind "$1" "$2" && exec "$3" "$4" "$5"' \
  installed "$dir/hacks" "$hacks" "$here/daemon_test.sh" "$hack" "$shot"
