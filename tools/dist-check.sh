#!/usr/bin/env bash
# make dist-check: the commit that is checked out, cloned into two folders of
# different names under build/dist-check and made with make dist in each from clean,
# side by side; every release file must be the same bytes in both. The second
# clone's files are an hour older and its build starts two seconds later, so that
# neither a file's time nor the clock can reach the release unseen.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse HEAD)
check=$root/build/dist-check
jobs=$(( ($(nproc) + 1) / 2 ))
rm -rf "$check"
mkdir -p "$check"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "dist-check: note: checks the commit $commit, not the changes beside it"
fi
folders=(one "a-second-folder")
for f in "${folders[@]}"; do
  git clone -q --no-checkout "$root" "$check/$f" && git -C "$check/$f" checkout -q "$commit" ||
    { echo "dist-check: cannot clone $commit into $check/$f" >&2; exit 1; }
done
start=$(date +%s)
find "$check/${folders[1]}" -path '*/.git' -prune -o -exec touch -h -d "@$((start - 3600))" {} +
make -C "$check/${folders[0]}" dist JOBS=$jobs >"$check/${folders[0]}.log" 2>&1 &
sleep 2
make -C "$check/${folders[1]}" dist JOBS=$jobs >"$check/${folders[1]}.log" 2>&1 &
status=0
for f in "${folders[@]}"; do wait -n || status=1; done
[ "$status" = 0 ] || { echo "dist-check: make dist failed:"; tail -n 20 "$check"/*.log; exit 1; }
a=$check/${folders[0]}/build/dist b=$check/${folders[1]}/build/dist
list() { (cd "$1" && find . -type f | LC_ALL=C sort); }
if [ "$(list "$a")" != "$(list "$b")" ]; then
  echo "dist-check: FAIL: the two builds made different files:"; diff <(list "$a") <(list "$b"); exit 1
fi
differ=0
while read -r f; do
  if cmp -s "$a/$f" "$b/$f"; then echo "  same  ${f#./}"; else echo "  DIFFERENT  ${f#./}"; differ=$((differ + 1)); fi
done < <(list "$a")
echo "dist-check: commit $commit built twice in $(( $(date +%s) - start )) s"
if [ "$differ" != 0 ]; then
  echo "dist-check: FAIL: $differ files differ"
  echo "dist-check: 0 passed, 1 failed"
  exit 1
fi
rm -rf "$check"
echo "dist-check: 1 passed, 0 failed"
