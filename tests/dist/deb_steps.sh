# The steps that the package tests share, sourced by them: a scratch folder ($dir,
# removed at the exit), lintian, apt's resolution for a machine that has nothing, a
# scratch root with a copy of this machine's package database, and the purge that
# must leave no file. Each failure is said with say_fail and counted in $fail.
dir=$(mktemp -d /tmp/zx-package-XXXXXX)
[ -n "$dir" ] || { echo "FAIL: no scratch folder"; exit 1; }
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
fail=0
say_fail() { echo "FAIL: $*"; fail=1; }

# deb_lintian DEB: no error (it warns when run as root; that is all it says of root).
deb_lintian() {
  lintian --fail-on error --display-info "$1" >"$dir/lintian.log" 2>&1
  local rc=$?
  grep -v 'running with root privileges' "$dir/lintian.log"
  [ "$rc" = 0 ] || say_fail "lintian reports errors"
}

# deb_resolves DEB PACKAGE...: apt would install each PACKAGE for DEB on a machine
# without any of them.
deb_resolves() {
  local deb=$1 plan p
  shift
  : >"$dir/empty-status"
  plan=$(apt-get install -s -o Dir::State::status="$dir/empty-status" "$deb" 2>&1)
  [ $? = 0 ] || { say_fail "apt cannot resolve the package's dependencies:"; echo "$plan" | tail -n 5; }
  for p in "$@"; do
    echo "$plan" | grep -q "^Inst $p " || say_fail "apt would not install $p"
  done
}

# deb_install DEB: dpkg -i into the scratch root $dir/root (set as s), whose package
# database is a copy of this machine's, so that the dependencies are there.
deb_install() {
  s=$dir/root
  mkdir -p "$s/var/lib/dpkg/info" "$s/var/lib/dpkg/updates" "$s/var/lib/dpkg/triggers"
  cp /var/lib/dpkg/status "$s/var/lib/dpkg/status"
  : >"$s/var/lib/dpkg/available"
  dpkg_s -i "$1" >"$dir/install.log" 2>&1 || { say_fail "dpkg -i failed:"; cat "$dir/install.log"; exit 1; }
}
dpkg_s() { dpkg --root="$s" --force-script-chrootless --log=/dev/null "$@"; }

# deb_purge NAME: dpkg -P leaves no file and no record of it.
deb_purge() {
  dpkg_s -P "$1" >"$dir/purge.log" 2>&1 || { say_fail "dpkg -P failed:"; cat "$dir/purge.log"; }
  local left
  left=$(cd "$s" && find . -mindepth 1 \( -path ./var/lib/dpkg -prune \) -o -print | grep -v '^\./var$\|^\./var/lib$')
  [ -z "$left" ] || say_fail "dpkg -P leaves: $(echo $left)"
  [ -z "$(ls "$s/var/lib/dpkg/info" | grep "^$1\.")" ] || say_fail "dpkg -P leaves its records"
}
