#!/bin/sh
# Zentrix.scr as a file: a 32-bit GUI program that imports system libraries only,
# stripped, below 64 KiB, and reading no environment variable.
#   check_product.sh OBJDUMP Zentrix.scr
set -eu
objdump=$1
scr=$2
headers=$($objdump -p "$scr")
fail=0
echo "$headers" | grep -q '^Magic[[:space:]]*010b' || { echo "not PE32"; fail=1; }
echo "$headers" | grep -q '^Subsystem[[:space:]]*00000002' || { echo "not a GUI program"; fail=1; }
$objdump -f "$scr" | grep -q 'architecture: i386' || { echo "not i386"; fail=1; }
for dll in $(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
  case $(echo "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|msvcrt.dll) echo "imports $dll" ;;
    *) echo "imports $dll, which is not a system library"; fail=1 ;;
  esac
done
if $objdump -h "$scr" | grep -q '\.debug'; then echo "symbols not stripped"; fail=1; fi
# The saver keeps no configuration but its registry values: no environment variable
# (the measuring twin's counts are a build option of their own).
if echo "$headers" | grep -qiE '^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+(GetEnvironmentVariable|getenv|_wgetenv|GetEnvironmentStrings)'; then
  echo "reads the environment"; fail=1
fi
size=$(wc -c <"$scr")
echo "size $size bytes"
# The saver needs nothing of the C++ runtime, the thread library or the unwinder; a
# change that brings one of them back in shows here first.
if [ "$size" -ge 65536 ]; then echo "64 KiB or more"; fail=1; fi
exit $fail
