#!/usr/bin/env bash
# The Windows zip as a user meets it: its three files, the read-me as Windows shows
# text (UTF-8, CRLF), unpacked into a fresh folder of a fresh Wine prefix; from
# there Zentrix.scr /s starts, covers the screen with the cloud and ends on a key as
# the end-to-end tests expect, /c shows the dialog; OK in the dialog saves the
# settings under the key that the read-me's 32-bit registry lines delete, and those
# lines delete it (Wine's prefix is 32-bit Windows, which has no WOW6432Node).
#   zip_test.sh ZIP WIN32_BUILD
set -u
zip=$1 build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d /tmp/zx-zip-XXXXXX)
[ -n "$dir" ] || { echo "FAIL: no scratch folder"; exit 1; }
trap 'rm -rf "$dir"' EXIT
fail=0
say_fail() { echo "FAIL: $*"; fail=1; }

# ---- The zip itself --------------------------------------------------------------
names=$(unzip -Z1 "$zip" 2>&1) || say_fail "unzip cannot list $zip: $names"
[ "$names" = "$(printf 'Zentrix.scr\nREADME.txt\nLICENSE.txt')" ] ||
  say_fail "the zip holds $(echo $names), not Zentrix.scr README.txt LICENSE.txt"
mkdir "$dir/x"
unzip -q "$zip" -d "$dir/x" || say_fail "the zip does not unpack"
for text in README.txt LICENSE.txt; do
  f=$dir/x/$text
  [ -s "$f" ] || { say_fail "$text is missing or empty"; continue; }
  iconv -f UTF-8 -t UTF-8 "$f" >/dev/null 2>&1 || say_fail "$text is not UTF-8"
  lines=$(grep -c '' "$f")
  crlf=$(grep -c $'\r$' "$f")
  [ "$lines" = "$crlf" ] || say_fail "$text: $crlf of $lines lines end in CRLF"
done
grep -q 'Copyright (c) 2026 the Zentrix authors' "$dir/x/LICENSE.txt" && grep -q '^MIT License' "$dir/x/LICENSE.txt" ||
  say_fail "LICENSE.txt is not the MIT licence of the Zentrix authors"
# What the read-me must tell a Windows user.
for words in 'Right-click Zentrix.scr and choose "Install"' 'Показывать FPS' 'Show the frame rate' \
             'Выход при перемещении мышки' 'Exit on mouse movement' 'Removing it'; do
  grep -qF "$words" "$dir/x/README.txt" || say_fail "the read-me does not say: $words"
done
cmp -s "$dir/x/Zentrix.scr" "$build/Zentrix.scr" ||
  echo "note: the zip's Zentrix.scr is not the one of $build (the release is built in its own tree)"

# ---- In a fresh prefix ------------------------------------------------------------
# The dialog's title: the version's first two numbers.
version_part() { sed -n "s/^#define ZX_VERSION_$1 \([0-9]*\)$/\1/p" "$root/types/version.h"; }
export ZX_DIALOG="Zentrix Screen Saver v$(version_part MAJOR).$(version_part MINOR)"
export ZX_FAILS=$dir/fails ZX_UNPACKED=$dir/x ZX_BUILD=$build ZX_ROOT=$root
: >"$ZX_FAILS"
ZX_WINE_DIR=$dir/wine "$root/tools/with-wine.sh" bash -c '
  fails() { echo "FAIL: $*"; echo "$*" >>"$ZX_FAILS"; }
  folder="$WINEPREFIX/drive_c/Zentrix"
  mkdir "$folder" && cp "$ZX_UNPACKED"/* "$folder"/ || fails "cannot make C:\\Zentrix"
  export ZX_SCR=$folder/Zentrix.scr
  cmake -DMODULE="$ZX_BUILD/tests/win32/unit/zx_password_test.cpl" \
        -P "$ZX_ROOT/tests/win32/unit/install_password_module.cmake" >/dev/null || fails "no password module"
  wine "$ZX_BUILD/tests/win32/e2e/e2e_modes.exe" --gtest_color=no --gtest_brief=1 \
       "--gtest_filter=RunSwitches/FullScreenSwitch.*/0:OtherSwitches/SettingsSwitch.*/1" ||
    fails "the unpacked saver does not start or show its dialog as the end-to-end tests expect"
  wine "$ZX_BUILD/tests/win32/e2e/e2e_exit.exe" --gtest_color=no --gtest_brief=1 "--gtest_filter=*SingleInput*" ||
    fails "the unpacked saver does not end as the end-to-end tests expect"

  # OK in the dialog (Return presses its default button) saves the four settings:
  # Return once the dialog shows its OK, then the dialog gone.
  pages="$ZX_BUILD/tests/win32/e2e/zx_setup_pages.exe"
  wine "$ZX_SCR" /c & dialog=$!
  if ! wine "$pages" shows "$ZX_DIALOG" OK; then
    fails "no dialog with an OK button"; kill $dialog
  elif ! { xdotool key Return && wine "$pages" gone "$ZX_DIALOG"; }; then
    fails "the dialog did not close on OK"; kill $dialog
  fi
  wait $dialog
  saved=$(wine reg query "HKLM\\Software\\Zentrix" 2>/dev/null | tr -d "\r")
  for value in ShowFPS UnSortPoints MouseSens Move3D; do
    echo "$saved" | grep -q "^ *$value *REG_SZ" || fails "OK did not save $value under HKLM\\Software\\Zentrix"
  done
  # The read-me'"'"'s lines for 32-bit Windows, as a user types them.
  reg_lines=$(tr -d "\r" <"$ZX_UNPACKED/README.txt" | sed -n "/^ *on 32-bit Windows:/,/^ *A line/p" | grep "^ *reg delete")
  [ "$(echo "$reg_lines" | grep -c .)" = 2 ] || fails "the read-me has not two reg lines for 32-bit Windows: $reg_lines"
  while read -r line; do
    eval "set -- ${line#reg }"
    wine reg "$@" >/dev/null 2>&1
  done <<<"$reg_lines"
  if wine reg query "HKLM\\Software\\Zentrix" >/dev/null 2>&1; then
    fails "the read-me'"'"'s reg lines leave HKLM\\Software\\Zentrix"
  fi
'
[ -s "$dir/fails" ] && fail=1
exit $fail
