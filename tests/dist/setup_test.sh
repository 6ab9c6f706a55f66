#!/usr/bin/env bash
# The Windows setup program as a user meets it, in a fresh Wine prefix whose user has
# another screen saver chosen: installed silently for the user, twice (the saver set, its
# Apps & features entry, /s and /c from the installed place, the dialog's OK saving
# the settings), installed for everyone with its pages driven by keys and then for the
# user beside it, the two removed (the one for everyone first) and once more for the
# user with the box cleared. After each removal the prefix's files and registry are
# what they were before: the old saver back, no file, key or value left. Wine's
# prefix is 32-bit Windows: the 64-bit folder and registry view are not tried.
#   setup_test.sh SETUP.exe WIN32_BUILD
set -u
if [ -z "${ZX_SETUP_INSIDE:-}" ]; then
  setup=$(realpath "$1") build=$(cd "$2" && pwd)
  root=$(cd "$(dirname "$0")/../.." && pwd)
  dir=$(mktemp -d /tmp/zx-setup-XXXXXX)
  [ -n "$dir" ] || { echo "FAIL: no scratch folder"; exit 1; }
  trap 'rm -rf "$dir"' EXIT
  ZX_SETUP_INSIDE=1 ZX_WINE_DIR=$dir/wine "$root/tools/with-wine.sh" bash "$0" "$setup" "$build" "$dir" "$root"
  exit $?
fi
setup=$1 build=$2 dir=$3 root=$4
version=$(basename "$setup" | sed -n 's/^zentrix-\(.*\)-setup\.exe$/\1/p')
pages=$build/tests/win32/e2e/zx_setup_pages.exe
e2e=$build/tests/win32/e2e
fail=0
say_fail() { echo "FAIL: $*"; fail=1; }
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
unix() { winepath -u "$1" 2>/dev/null; }

title="Zentrix $version Setup"
untitle="Zentrix $version Uninstall"
desktop='HKCU\Control Panel\Desktop'
user_entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrix'
machine_entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrix'
previous='C:\windows\system32\other.scr'

# Every file of the prefix's drive but the temporary folders, and both hives, as text;
# wineserver -w first, so that every program of the prefix (an uninstaller's copy in
# the temporary folder included) has ended.
snapshot() {
  wineserver -w
  (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | LC_ALL=C sort) >"$dir/$1.files"
  wine reg export HKLM "$(winepath -w "$dir/$1.hklm")" /y >/dev/null 2>&1
  wine reg export HKCU "$(winepath -w "$dir/$1.hkcu")" /y >/dev/null 2>&1
  # Wine writes its display driver's keys afresh at each start (new names, new dates),
  # and HKLM\Hardware, volatile as on Windows, whenever its explorer starts.
  for hive in hklm hkcu; do
    iconv -f UTF-16 -t UTF-8 "$dir/$1.$hive" | tr -d '\r' |
      awk '/^\[/ { skip = index($0, "\\Control\\Video\\") > 0 || tolower($0) ~ /^\[hkey_local_machine\\hardware(\\|\])/ }
           !skip && !/^"DriverDateData"=/' >"$dir/$1.$hive.txt"
  done
}
same_as_before() {
  snapshot "$1"
  for part in files hklm.txt hkcu.txt; do
    if ! cmp -s "$dir/before.$part" "$dir/$1.$part"; then
      say_fail "$1: the prefix's ${part%.txt} differ from before the install:"
      diff "$dir/before.$part" "$dir/$1.$part" | head -40
    fi
  done
}
# Waits for TEXT on the window TITLE, then types the keys; where it does not come,
# ends the program the keys were for ($s), so that the test goes on.
on_page() {
  local title=$1 text=$2
  shift 2
  wine "$pages" shows "$title" "$text" || { say_fail "no page with \"$text\""; kill "$s"; return 1; }
  xdotool key "$@"
}
check_saver() {  # what SCRNSAVE.EXE should name now, and the switch
  local want=$1 active=$2 why=$3 got
  got=$(reg_value "$desktop" SCRNSAVE.EXE)
  [ "${got,,}" = "${want,,}" ] || say_fail "$why: the screen saver is \"$got\", not \"$want\""
  got=$(reg_value "$desktop" ScreenSaveActive)
  [ "$got" = "$active" ] || say_fail "$why: ScreenSaveActive is \"$got\", not \"$active\""
}
check_entry() {  # key, install folder, where the saver is
  local key=$1 folder=$2 saver=$3 v
  [ "$(reg_value "$key" DisplayName)" = "Zentrix Screen Saver" ] || say_fail "$key: DisplayName"
  [ "$(reg_value "$key" DisplayVersion)" = "$version" ] || say_fail "$key: DisplayVersion is not $version"
  [ "$(reg_value "$key" Publisher)" = "Zentrix authors" ] || say_fail "$key: Publisher"
  v=$(reg_value "$key" EstimatedSize)
  [ -n "$v" ] && [ $((v)) -ge 40 ] || say_fail "$key: EstimatedSize is \"$v\", not the KB of the files"
  [ "$(reg_value "$key" UninstallString)" = "\"$folder\\Uninstall.exe\"" ] || say_fail "$key: UninstallString"
  [ "$(reg_value "$key" QuietUninstallString)" = "\"$folder\\Uninstall.exe\" /S" ] || say_fail "$key: QuietUninstallString"
  for f in "$saver\\Zentrix.scr" "$folder\\README.txt" "$folder\\LICENSE.txt" "$folder\\Uninstall.exe"; do
    [ -f "$(unix "$f")" ] || say_fail "$f is not there"
  done
}
# The installed saver: full screen and the dialog as the end-to-end tests expect,
# then OK in the dialog saves the settings.
check_runs() {
  local scr
  scr=$(unix "$1")
  ZX_SCR=$scr wine "$e2e/e2e_modes.exe" --gtest_color=no --gtest_brief=1 \
       "--gtest_filter=RunSwitches/FullScreenSwitch.*/0:OtherSwitches/SettingsSwitch.*/1" ||
    say_fail "$1 does not start or show its dialog as the end-to-end tests expect"
  wine "$scr" /c & s=$!
  on_page "Zentrix Screen Saver v1.7" "OK" Return
  wait $s
  wine reg query 'HKLM\Software\Zentrix' /v ShowFPS >/dev/null 2>&1 || say_fail "OK in $1's dialog saved nothing"
  wine reg delete 'HKCU\Software\ZentrixTest' /f >/dev/null 2>&1  # the test module's records
}
uninstall_quietly() {
  local line
  line=$(reg_value "$1" QuietUninstallString)
  [ -n "$line" ] || { say_fail "$1 has no QuietUninstallString"; return; }
  eval "wine $line" || say_fail "$line failed"
  wineserver -w  # the uninstaller goes on in a copy of itself
}
listed() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -c '|||Zentrix Screen Saver$'; }

cmake -DMODULE="$build/tests/win32/unit/zx_password_test.cpl" \
      -P "$root/tests/win32/unit/install_password_module.cmake" >/dev/null || say_fail "no password module"
wine reg add "$desktop" /v SCRNSAVE.EXE /d "$previous" /f >/dev/null 2>&1
wine reg add "$desktop" /v ScreenSaveActive /d 0 /f >/dev/null 2>&1
# Always there on Windows, not yet in a fresh prefix.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f >/dev/null 2>&1
snapshot before
mine=$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')\\Programs\\Zentrix
everyone='C:\Program Files\Zentrix'
system='C:\windows\system32'

echo "---- For the user, silently, twice (as a new version would be installed)"
wine "$setup" /S || say_fail "setup /S failed"
wine "$setup" /S || say_fail "setup /S over the first install failed"
check_entry "$user_entry" "$mine" "$mine"
check_saver "$mine\\Zentrix.scr" 1 "after /S"
[ "$(listed)" = 1 ] || say_fail "wine uninstaller --list does not list Zentrix once"
check_runs "$mine\\Zentrix.scr"
# The installed read-me says where it went and how it goes.
for words in '%LOCALAPPDATA%\Programs\Zentrix' '"%LOCALAPPDATA%\Programs\Zentrix\Uninstall.exe" /S' \
             'Settings > Apps > Installed apps'; do
  tr -d '\r' <"$(unix "$mine\\README.txt")" | tr '\n' ' ' | grep -qF "$words" || say_fail "README.txt does not say $words"
done
uninstall_quietly "$user_entry"
check_saver "$previous" 0 "after its removal"
same_as_before removed-mine

echo "---- For everyone, by its pages, then for the user beside it"
wine "$setup" & s=$!
on_page "$title" "Make Zentrix the screen saver" alt+e Return
on_page "$title" "Zentrix is installed" Return
wait $s || say_fail "the setup for everyone failed"
check_entry "$machine_entry" "$everyone" "$system"
check_saver "$system\\Zentrix.scr" 1 "after the install for everyone"
check_runs "$system\\Zentrix.scr"
wine "$setup" /S || say_fail "setup /S beside the install for everyone failed"
check_entry "$user_entry" "$mine" "$mine"
check_saver "$mine\\Zentrix.scr" 1 "after the install beside"
[ "$(listed)" = 2 ] || say_fail "wine uninstaller --list does not list the two installs"
wine "$everyone\\Uninstall.exe" & s=$!
on_page "$untitle" "Uninstall" Return
wait $s
wine "$pages" gone "$untitle" || say_fail "the uninstaller for everyone did not end"
wineserver -w
[ -f "$(unix "$system\\Zentrix.scr")" ] && say_fail "the saver for everyone is still in $system"
wine reg query "$machine_entry" >/dev/null 2>&1 && say_fail "the entry for everyone is still there"
check_saver "$mine\\Zentrix.scr" 1 "after removing the install for everyone"
wine reg query 'HKLM\Software\Zentrix' >/dev/null 2>&1 || say_fail "the settings went while the user's install stays"
uninstall_quietly "$user_entry"
check_saver "$previous" 0 "after removing both"
same_as_before removed-both

echo "---- For the user, by its pages, the box cleared"
wine "$setup" & s=$!
on_page "$title" "Only for me, into $mine" alt+s Return
on_page "$title" "Zentrix is installed" Return
wait $s || say_fail "the setup with the box cleared failed"
check_entry "$user_entry" "$mine" "$mine"
check_saver "$previous" 0 "with the box cleared"
uninstall_quietly "$user_entry"
same_as_before removed-unticked

echo "---- Silently for everyone (/S /ALLUSERS), and for the user leaving the saver (/S /NOSAVER)"
wine "$setup" /S /ALLUSERS || say_fail "setup /S /ALLUSERS failed"
check_entry "$machine_entry" "$everyone" "$system"
check_saver "$system\\Zentrix.scr" 1 "after /S /ALLUSERS"
uninstall_quietly "$machine_entry"
check_saver "$previous" 0 "after removing the silent install for everyone"
same_as_before removed-allusers
wine "$setup" /S /NOSAVER || say_fail "setup /S /NOSAVER failed"
check_entry "$user_entry" "$mine" "$mine"
check_saver "$previous" 0 "after /S /NOSAVER"
uninstall_quietly "$user_entry"
same_as_before removed-nosaver

exit $fail
