#!/usr/bin/env bash
# The zentrix-wayland package as a user meets it, without changing this machine:
# lintian finds no error; it depends on libwayland-client0 and not on XScreenSaver;
# apt resolves it for a machine that has nothing; dpkg -i puts the program on PATH
# and its man page in a scratch root, where swayidle, under a private headless sway,
# starts it by its name after the idle timeout and a key ends it; dpkg -P leaves no
# file of it.
#   wayland_package_test.sh DEB NATIVE_BUILD
set -u
deb=$(readlink -f "$1") build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/dist/deb_steps.sh"
deb_lintian "$deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -Eq "(^|, )libwayland-client0( |,|$)" || say_fail "Depends has no libwayland-client0: $depends"
echo "$depends" | grep -q xscreensaver && say_fail "Depends names xscreensaver: $depends"

deb_resolves "$deb" libwayland-client0 zentrix-wayland
deb_install "$deb"
program=$s/usr/bin/zentrix-wayland
for f in "$program" "$s/usr/share/man/man6/zentrix-wayland.6.gz" "$s/usr/share/doc/zentrix-wayland/copyright" \
         "$s/usr/share/doc/zentrix-wayland/README.Debian"; do
  [ -f "$f" ] || say_fail "not installed: ${f#"$s"}"
done
readelf -S "$program" | grep -q '\.symtab' && say_fail "the program is not stripped"
grep -q "exec swayidle timeout 300 zentrix-wayland timeout 600 'swaylock -f'" \
  "$s/usr/share/doc/zentrix-wayland/README.Debian" || say_fail "README.Debian has not the sway line"
zcat "$s/usr/share/man/man6/zentrix-wayland.6.gz" >"$dir/page.6" 2>/dev/null || say_fail "the man page is not compressed"
/usr/bin/python3 "$root/tests/wayland/wayland_test.py" "$program" "$build/tools/zentrix-tool" "$dir/page.6" \
  Wayland.test_swayidle_starts_it Wayland.test_help_and_man_page || say_fail "the installed program under swayidle"

deb_purge zentrix-wayland
exit $fail
