#!/usr/bin/env bash
# What Zentrix.scr costs the machine, side by side with the saver that copies the
# whole client area every frame (built with ZX_FULL_COPY) and the timer floor (a
# window with the same frame timer that paints nothing): percent of one core for
# the program, the X server and wineserver, and paints per second counted by the
# program itself (ZENTRIX_PAINT_COUNT), at 800x600 and 1920x1080, overlay off and
# on. The variants take turns, each run ZX_MEASURE_SECONDS (10) long after a
# second to settle, ZX_MEASURE_REPEATS (3) times; the table gives the median. One
# Wine prefix (build/measure/wine) serves every size. Then the drawing pass's
# instructions per frame at 800x600 under callgrind.
#   tools/measure.sh                  the whole table (about 8 minutes)
#   ZX_MEASURE_SIZES=800x600 ZX_MEASURE_REPEATS=1 tools/measure.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh --measure

out="$root/build/measure"
mkdir -p "$out"
seconds=${ZX_MEASURE_SECONDS:-10}
repeats=${ZX_MEASURE_REPEATS:-3}
sizes=${ZX_MEASURE_SIZES:-800x600 1920x1080}

# The three programs: the saver, the full-copy saver, the floor.
make --no-print-directory win32 >/dev/null
toolchain=()
[ -f build/measure/full-copy/CMakeCache.txt ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake)
cmake -S . -B build/measure/full-copy -DCMAKE_BUILD_TYPE=MinSizeRel "${toolchain[@]}" \
  -DZX_FULL_COPY=ON >/dev/null
cmake --build build/measure/full-copy -j "$(nproc)" --target zentrix_scr >/dev/null
declare -A program=(
  [new]="$root/build/win32/Zentrix.scr"
  [full-copy]="$root/build/measure/full-copy/Zentrix.scr"
  [floor]="$root/build/win32/timer-floor.exe"
)
variants="floor full-copy new"

samples="$out/samples.txt"
: >"$samples"
unset DISPLAY
export ZX_M_SECONDS="$seconds" ZX_M_REPEATS="$repeats" ZX_M_SAMPLES="$samples" ZX_M_VARIANTS="$variants"
export ZX_M_FLOOR="${program[floor]}" ZX_M_FULL="${program[full-copy]}" ZX_M_NEW="${program[new]}"
for size in $sizes; do
  echo "measure: $size" >&2
  ZX_DESKTOP="$size" ZX_WINE_DIR="$out/wine" tools/with-wine.sh bash -c '
    set -euo pipefail
    # One prefix for every size: the virtual desktop takes the size asked for once
    # every program of the last run has gone.
    wine reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v Default /d "$ZX_DESKTOP" /f >/dev/null 2>&1
    wineserver -w
    tick=$(getconf CLK_TCK)
    xserver=$ZX_XVFB_PID  # tools/with-xvfb.sh, under tools/with-wine.sh
    cpu() { awk "{print \$14 + \$15}" "/proc/$1/stat"; }
    # The wineserver of this prefix (the machine may run others) works in a
    # directory named after the prefix'"'"'s device and inode.
    server_pid() {
      local dir; dir=server-$(printf "%x-%x" $(stat -c "%d %i" "$WINEPREFIX"))
      for p in $(pgrep wineserver); do
        case "$(readlink "/proc/$p/cwd" 2>/dev/null)" in */"$dir") echo "$p"; return ;; esac
      done
    }
    for overlay in 0 1; do
      if [ "$overlay" = 1 ]; then
        wine reg add "HKLM\\Software\\Zentrix" /v ShowFPS /t REG_SZ /d 1 /f >/dev/null 2>&1
      else
        wine reg delete "HKLM\\Software\\Zentrix" /f >/dev/null 2>&1 || true
      fi
      for rep in $(seq "$ZX_M_REPEATS"); do
        for variant in $ZX_M_VARIANTS; do
          case $variant in floor) exe=$ZX_M_FLOOR ;; full-copy) exe=$ZX_M_FULL ;; new) exe=$ZX_M_NEW ;; esac
          count=$(mktemp)
          ZENTRIX_PAINT_COUNT=$(winepath -w "$count") wine "$exe" /s &
          program=$!
          sleep 1
          server=$(server_pid)
          p0=$(cpu "$program"); x0=$(cpu "$xserver"); w0=$(cpu "$server"); t0=$(date +%s.%N)
          sleep "$ZX_M_SECONDS"
          p1=$(cpu "$program"); x1=$(cpu "$xserver"); w1=$(cpu "$server"); t1=$(date +%s.%N)
          xdotool key space
          wait "$program" || true
          read -r paints ms <"$count" || { paints=0; ms=1; }
          rm -f "$count"
          awk -v v="$variant" -v s="$ZX_DESKTOP" -v o="$overlay" -v tk="$tick" \
              -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v t0="$t0" -v t1="$t1" \
              -v n="$paints" -v ms="$ms" "BEGIN {
                d = (t1 - t0) * tk / 100
                printf \"%s %s %s %.1f %.1f %.1f %.2f\\n\", v, s, o, p / d, x / d, w / d, n * 1000 / ms
              }" >>"$ZX_M_SAMPLES"
          tail -n 1 "$ZX_M_SAMPLES" >&2
        done
      done
    done
    wine reg delete "HKLM\\Software\\Zentrix" /f >/dev/null 2>&1 || true
  '
done

# The table: medians of the repeats.
echo
echo "| size | overlay | variant | saver | X server | wineserver | total | paints/s |"
echo "|---|---|---|---|---|---|---|---|"
python3 - "$samples" "$variants" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    v, s, o, p, x, w, f = line.split()
    rows.setdefault((s, o, v), []).append((float(p), float(x), float(w), float(f)))
order = sys.argv[2].split()
for (s, o, v) in sorted(rows, key=lambda k: (k[0], k[1], order.index(k[2]))):
    cols = list(zip(*rows[(s, o, v)]))
    p, x, w, f = (statistics.median(c) for c in cols)
    total = statistics.median([a + b + c for a, b, c, _ in rows[(s, o, v)]])
    print(f"| {s} | {'on' if o == '1' else 'off'} | {v} | {p:.1f} | {x:.1f} | {w:.1f} | {total:.1f} | {f:.1f} |")
EOF

# The drawing pass's instructions per frame.
make --no-print-directory native >/dev/null
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --toggle-collect='RenderFrame()' \
  build/native/tools/zentrix-tool render --seed 5 --size 800x600 --step 10 --frames 2000 \
  --out "$out/r.png" 2>"$out/callgrind.log"
collected=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/callgrind.log")
echo
echo "instructions per frame at 800x600 (RenderFrame, 2000 frames): $((collected / 2000))"
