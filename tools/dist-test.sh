#!/usr/bin/env bash
# make test-dist: the release files in build/dist as a user meets them, the eight
# checks side by side (each on X servers and in folders of its own), then a summary.
#   zip      tests/dist/zip_test.sh: the zip in a fresh Wine prefix
#   package  tests/dist/package_test.sh: lintian, apt, dpkg -i and -P in a scratch root
#   wayland-package  tests/dist/wayland_package_test.sh: the same for zentrix-wayland,
#            which swayidle then starts under a private sway
#   links    tests/dist/links_test.py: the folder served, every link 200, SHA256SUMS
#   page     tests/web/page_test.mjs: the page from that folder, its still as the native render
#   setup    tests/dist/setup_test.sh: the setup program in a fresh Wine prefix
#   checks   tests/dist/checks_test.mjs: Lighthouse and axe-core on the page and README.html
#   release-files  tests/dist/release_files_test.py: the read-me's HTML and pictures made
#            from a small tree of its own
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dist=build/dist native=build/native
export NODE_PATH=/usr/share/nodejs
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
zip=$(ls "$dist"/zentrix-*-windows.zip) deb=$(ls "$dist"/zentrix_*_amd64.deb) setup=$(ls "$dist"/zentrix-*-setup.exe) \
  wayland_deb=$(ls "$dist"/zentrix-wayland_*_amd64.deb) ||
  { echo "test-dist: no release files in $dist (make dist)" >&2; exit 1; }

bash tests/dist/zip_test.sh "$zip" build/win32 >"$logs/zip" 2>&1 & pids[0]=$!
bash tests/dist/package_test.sh "$deb" "$native" >"$logs/package" 2>&1 & pids[1]=$!
/usr/bin/python3 tests/dist/links_test.py "$dist" >"$logs/links" 2>&1 & pids[2]=$!
node tests/web/page_test.mjs "$dist/index.html" "$native/tools/zentrix-tool" >"$logs/page" 2>&1 & pids[3]=$!
bash tests/dist/setup_test.sh "$setup" build/win32 >"$logs/setup" 2>&1 & pids[4]=$!
bash tests/dist/wayland_package_test.sh "$wayland_deb" "$native" >"$logs/wayland-package" 2>&1 & pids[5]=$!
node tests/dist/checks_test.mjs "$dist" build/npm >"$logs/checks" 2>&1 & pids[6]=$!
/usr/bin/python3 tests/dist/release_files_test.py >"$logs/release-files" 2>&1 & pids[7]=$!
names=(zip package links page setup wayland-package checks release-files)
passed=0 failed=0
for i in "${!names[@]}"; do
  if wait "${pids[$i]}"; then
    passed=$((passed + 1)); echo "test-dist: ${names[$i]}: passed"
  else
    failed=$((failed + 1)); echo "test-dist: ${names[$i]}: FAILED"; sed 's/^/    /' "$logs/${names[$i]}"
  fi
done
echo "test-dist: $passed passed, $failed failed"
[ "$failed" = 0 ]
