#!/usr/bin/env bash
# The emulator through which ctest starts a Windows test program: plain wine, in the
# prefix and display that tools/with-wine.sh has set up around the ctest run.
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine-run: start the tests through tools/with-wine.sh" >&2
  exit 1
fi
exec wine "$@"
