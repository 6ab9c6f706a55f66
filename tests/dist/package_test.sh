#!/usr/bin/env bash
# The Debian package as a user meets it, without changing this machine: lintian finds
# no error; apt resolves its dependencies from Debian's archive for a machine that
# has none of them; dpkg -i installs it into a scratch root whose package database
# is a copy of this machine's (so the dependencies are there, as after apt); the
# installed hack runs under the real daemon once the package's zentrix-xscreensaver
# (which README.Debian names) has added it to each kind of ~/.xscreensaver; dpkg -P
# leaves no file of it. The scratch root is a folder that
# goes at the end, whatever happens, so nothing of the install outlives the test.
#   package_test.sh DEB NATIVE_BUILD
set -u
deb=$(readlink -f "$1") build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/dist/deb_steps.sh"

# ---- lintian ---------------------------------------------------------------------
deb_lintian "$deb"

# ---- Its fields --------------------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
for p in libx11-6 libxext6 xscreensaver; do
  echo "$depends" | grep -Eq "(^|, )$p( |,|$)" || say_fail "Depends has no $p: $depends"
done

# ---- apt's resolution, for a machine without any of them ----------------------------
deb_resolves "$deb" libx11-6 libxext6 xscreensaver zentrix

# ---- dpkg -i into the scratch root ---------------------------------------------------
deb_install "$deb"
hack=$s/usr/libexec/xscreensaver/zentrix
for f in "$hack" "$s/usr/share/xscreensaver/config/zentrix.xml" "$s/usr/share/man/man6/zentrix.6.gz" \
         "$s/usr/share/applications/screensavers/zentrix.desktop" "$s/usr/share/doc/zentrix/copyright"; do
  [ -f "$f" ] || say_fail "not installed: ${f#"$s"}"
done
readelf -S "$hack" | grep -q '\.symtab' && say_fail "the hack is not stripped"
grep -q 'Copyright: 2026 the Zentrix authors' "$s/usr/share/doc/zentrix/copyright" &&
  grep -q '^License: Expat' "$s/usr/share/doc/zentrix/copyright" || say_fail "the copyright file is not the MIT licence's"
zcat "$s/usr/share/man/man6/zentrix.6.gz" 2>/dev/null | grep -q '^\.TH ' || say_fail "the man page is not a compressed page"

# ---- The installed hack under the daemon, after the package's command --------------
# For each kind of ~/.xscreensaver: none, one without a list, the list that
# xscreensaver-settings writes, and that list once the command has added zentrix
# (then a second add changes nothing).
readme=$s/usr/share/doc/zentrix/README.Debian
list=$s/usr/bin/zentrix-xscreensaver
grep -q '^ *zentrix-xscreensaver add$' "$readme" && grep -q '^ *zentrix-xscreensaver remove$' "$readme" ||
  say_fail "README.Debian does not give zentrix-xscreensaver add and remove"
[ -x "$list" ] || say_fail "not installed: /usr/bin/zentrix-xscreensaver"
printf 'timeout:\t0:10:00\nlock:\t\tFalse\n' >"$dir/fresh"
# A list as xscreensaver-settings writes it: the programs line ends in a backslash,
# then one hack a line.
cat >"$dir/written" <<'CONF'
# XScreenSaver Preferences File
# Written by xscreensaver-settings 6.06 for nobody on Thu Dec 17 10:00:00 2026.

timeout:	0:10:00
lock:		False
mode:		random
selected:	-1

programs:								      \
				maze --root				    \n\
-				attraction --root			    \n\
  GL: 				superquadrics --root			    \n\


CONF
chmod 644 "$dir/fresh" "$dir/written"
for case in missing fresh written listed; do
  case $case in
    missing) setup="$list add" ;;
    fresh) setup="cp $dir/fresh ~/.xscreensaver && $list add" ;;
    written) setup="cp $dir/written ~/.xscreensaver && $list add" ;;
    listed) setup="cp $dir/written ~/.xscreensaver && $list add && cp ~/.xscreensaver ~/once &&
                   $list add && cmp ~/once ~/.xscreensaver" ;;
  esac
  echo "package_test: the daemon with a ~/.xscreensaver $case: $setup"
  ZX_HOME_SETUP=$setup "$root/tools/with-xvfb.sh" "$root/tests/x11/daemon_test.sh" "$hack" \
    "$build/tests/x11/screen_shot" || say_fail "the installed hack under the daemon, ~/.xscreensaver $case"
done

# ---- dpkg -P leaves nothing ----------------------------------------------------------
deb_purge zentrix
exit $fail
