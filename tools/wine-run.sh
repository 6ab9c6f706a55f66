#!/usr/bin/env bash
# The emulator through which ctest starts a Windows test program: wine, in a Wine
# world of the test's own (tools/with-wine.sh, ZX_WINE_FRESH) unless it runs inside
# one already. ZX_PASSWORD_MODULE names a module to put into that world's system
# directory as PASSWORD.CPL first (the tests that ask the test password module).
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  ZX_WINE_FRESH=1 exec "$(dirname "$0")/with-wine.sh" "$0" "$@"
fi
if [ -n "${ZX_PASSWORD_MODULE:-}" ]; then
  cp "$ZX_PASSWORD_MODULE" "$WINEPREFIX/drive_c/windows/system32/PASSWORD.CPL"
fi
exec wine "$@"
