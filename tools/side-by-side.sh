#!/usr/bin/env bash
# Runs make targets side by side (make test's builds, then its suites), each one's
# output kept apart and shown whole when it ends, so that no lines interleave; then
# one line for each target, naming the tests that failed (ctest's list, the release
# checks' "FAILED" lines), and a failure if any target failed.
#   tools/side-by-side.sh TARGET...
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

declare -A pid start
for target in "$@"; do
  start[$target]=$SECONDS
  make -C "$root" --no-print-directory "$target" >"$logs/$target" 2>&1 &
  pid[$target]=$!
done

# The failed tests that a target's output names, one a line.
failed_tests() {
  awk '/^The following tests FAILED:/ { list = 1; next }
       list && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \(.*$/, ""); print; next }
       { list = 0 }
       /^test-[a-z0-9-]+: [^ ]+: FAILED$/ { sub(/: FAILED$/, ""); sub(/^test-[a-z0-9-]+: /, ""); print }' "$1"
}

declare -A result
left=$#
while [ "$left" -gt 0 ]; do
  wait -n -p done_pid "${pid[@]}"
  code=$?
  for target in "${!pid[@]}"; do
    [ "${pid[$target]}" = "$done_pid" ] || continue
    took=$((SECONDS - start[$target]))
    if [ "$code" = 0 ]; then
      result[$target]="passed (${took} s)"
    else
      names=$(failed_tests "$logs/$target" | paste -sd ' ')
      result[$target]="FAILED (${took} s)${names:+: $names}"
    fi
    echo "======== make $target: ${result[$target]}"
    cat "$logs/$target"
    unset "pid[$target]"
  done
  left=$((left - 1))
done

failed=0
echo "======== summary"
for target in "$@"; do
  echo "  $target: ${result[$target]}"
  case ${result[$target]} in FAILED*) failed=1 ;; esac
done
exit $failed
