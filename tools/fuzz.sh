#!/usr/bin/env bash
# Runs each fuzz harness of the fuzz build (make fuzz builds it in build/fuzz: clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) for FUZZ_SECONDS
# (default 60) seconds, one after another, starting from its seed corpus in
# tests/fuzz/corpus and keeping what it finds in build/fuzz/corpus/NAME. A crash stops
# that harness with its input saved as build/fuzz/crashes/NAME-crash-...; the script
# then exits 1 after the others have run, showing what the input made the harness
# say. FUZZ_HARNESSES picks some by name.
#   tools/fuzz.sh [build/fuzz]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-60}
harnesses=${FUZZ_HARNESSES:-$(ls "$root/tests/fuzz/corpus")}
mkdir -p "$build/crashes"
failed=()
for name in $harnesses; do
  program=$build/tests/fuzz/fuzz_$name
  [ -x "$program" ] || { echo "fuzz: no $program (make fuzz builds it)"; exit 2; }
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  echo "fuzz: $name for $seconds s"
  if ! "$program" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 \
       -artifact_prefix="$build/crashes/$name-" "$corpus" "$root/tests/fuzz/corpus/$name" \
       >"$build/$name.log" 2>&1; then
    failed+=("$name")
    echo "fuzz: $name FAILED:"; grep -E 'ERROR|SUMMARY|Test unit written' "$build/$name.log" | head -5
    # The harness's own message went to the closed stderr: the input again shows it.
    crash=$(grep -o 'Test unit written to .*' "$build/$name.log" | head -1 | sed 's/^Test unit written to //')
    [ -n "$crash" ] && "$program" "$crash" 2>&1 | grep -E '^fuzz harness|runtime error|ERROR: AddressSanitizer' | head -3
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/$name.log" | tr '\n' ' '; echo
done
[ ${#failed[@]} = 0 ] || { echo "fuzz: failed: ${failed[*]}"; exit 1; }
echo "fuzz: no failure"
