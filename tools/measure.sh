#!/usr/bin/env bash
# What Zentrix.scr costs the machine under Wine: percent of one core for the saver,
# the X server and wineserver, paints per second, and the copies and pixels that a
# frame of changes sends to the window, at 800x600, 1920x1080 and 3840x2160, overlay
# off and on. The saver is measured as its twin built with ZX_MEASURE (the same
# program, which counts its paints and copies and writes them at exit to the file
# that ZENTRIX_PAINT_COUNT names; Zentrix.scr itself reads no environment
# variable), in the ways it could copy the changes (ZENTRIX_COPY) and validate its
# window after a paint (ZENTRIX_PAINT):
#   new         as Zentrix.scr does: the changes' bounding rectangles, or where
#               their pixels cost more than a thousand pixels a copy more, the
#               pieces one by one; the window validated by the default window
#               procedure's BeginPaint and EndPaint
#   pieces      the pieces one by one unless a few small rectangles are cheaper,
#               as Zentrix.scr copied them before
#   self-paint  as new, the window validated by the saver itself in two requests
#               to wineserver instead of four (not shipped: an expose between the
#               two would lose its erase)
#   region      one copy of the pieces' bounding rectangle through a region of them
#   bounds      the changes' bounding rectangles
#   full-copy   the whole client area every frame (built with ZX_FULL_COPY)
#   floor       the timer floor: a window with the same frame timer that paints
#               nothing
#   peer        the plainest program for the same picture: the same window and
#               timer, 200 squares of 3x3 pixels in different greys moving about,
#               FillRect straight onto the window's DC (tools/measure/timer_floor.cpp
#               built with ZX_PEER)
# The variants take turns, each run ZX_MEASURE_SECONDS (10) long after a second to
# settle, ZX_MEASURE_REPEATS (3) times; the table gives the medians, with each total
# against the peer's and the floor's, and the machine's cores and load. One Wine
# prefix (build/measure/wine) serves every size. Then the instructions per frame of
# zentrix-tool render at the same sizes under callgrind: the whole process, and the
# run's step alone (StepRun: the frame as a host runs it). A run that cannot
# measure something (a process not found, a count not written) says so and exits 1.
#   tools/measure.sh                  the whole table (about 35 minutes)
#   ZX_MEASURE_SIZES=800x600 ZX_MEASURE_REPEATS=1 ZX_MEASURE_VARIANTS="floor new" tools/measure.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh --measure

out="$root/build/measure"
mkdir -p "$out"
seconds=${ZX_MEASURE_SECONDS:-10}
repeats=${ZX_MEASURE_REPEATS:-3}
sizes=${ZX_MEASURE_SIZES:-800x600 1920x1080 3840x2160}
variants=${ZX_MEASURE_VARIANTS:-floor peer full-copy bounds region pieces self-paint new}

# The programs: the measuring twin, its full-copy form, the floor.
make --no-print-directory win32 >/dev/null
twin() {  # twin DIR CMAKE-OPTION...
  local dir=$1 toolchain=()
  shift
  [ -f "$dir/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake)
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=MinSizeRel "${toolchain[@]}" -DZX_MEASURE=ON "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)" --target zentrix_scr >/dev/null
}
twin build/measure/twin -DZX_FULL_COPY=OFF
twin build/measure/full-copy -DZX_FULL_COPY=ON

samples="$out/samples.txt"
: >"$samples"
unset DISPLAY
export ZX_M_SECONDS="$seconds" ZX_M_REPEATS="$repeats" ZX_M_SAMPLES="$samples" ZX_M_VARIANTS="$variants"
export ZX_M_FLOOR="$root/build/win32/timer-floor.exe" ZX_M_PEER="$root/build/win32/win32-peer.exe" ZX_M_FULL="$root/build/measure/full-copy/Zentrix.scr"
export ZX_M_TWIN="$root/build/measure/twin/Zentrix.scr"
for size in $sizes; do
  echo "measure: $size, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
  ZX_DESKTOP="$size" ZX_WINE_DIR="$out/wine" tools/with-wine.sh bash -c '
    set -euo pipefail
    fail() { echo "measure: $*" >&2; exit 1; }
    # One prefix for every size: the virtual desktop takes the size asked for once
    # every program of the last run has gone.
    wine reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v Default /d "$ZX_DESKTOP" /f >/dev/null 2>&1
    wineserver -w
    tick=$(getconf CLK_TCK)
    xserver=${ZX_XVFB_PID:-}  # tools/with-xvfb.sh, under tools/with-wine.sh
    # User and system ticks of a process that must be running.
    cpu() {
      [ -n "$2" ] || fail "$ZX_DESKTOP $variant: no $1 process to measure"
      local line
      line=$(cat "/proc/$2/stat" 2>/dev/null) || fail "$ZX_DESKTOP $variant: the $1 (pid $2) has gone"
      echo "$line" | awk "{print \$14 + \$15}"
    }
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
          way=each paint=default
          case $variant in
            floor) exe=$ZX_M_FLOOR ;;
            peer) exe=$ZX_M_PEER ;;
            full-copy) exe=$ZX_M_FULL ;;
            new) exe=$ZX_M_TWIN ;;
            bounds|region|pieces) exe=$ZX_M_TWIN way=$variant ;;
            self-paint) exe=$ZX_M_TWIN paint=self ;;
            *) fail "unknown variant $variant" ;;
          esac
          count=$(mktemp)
          rm -f "$count"
          ZENTRIX_COPY=$way ZENTRIX_PAINT=$paint ZENTRIX_PAINT_COUNT=$(winepath -w "$count") wine "$exe" /s &
          program=$!
          sleep 1
          server=$(server_pid)
          p0=$(cpu saver "$program"); x0=$(cpu "X server" "$xserver"); w0=$(cpu wineserver "$server")
          t0=$(date +%s.%N)
          sleep "$ZX_M_SECONDS"
          p1=$(cpu saver "$program"); x1=$(cpu "X server" "$xserver"); w1=$(cpu wineserver "$server")
          t1=$(date +%s.%N)
          xdotool key space
          wait "$program" || true
          [ -s "$count" ] || fail "$ZX_DESKTOP $variant: the program wrote no paint count"
          # The floor writes its line in text mode, with a carriage return.
          read -r paints ms frames copies pixels most < <(tr -d "\r" <"$count") || true
          rm -f "$count"
          [ "${ms:-0}" -gt 0 ] || fail "$ZX_DESKTOP $variant: a paint count without its time"
          awk -v v="$variant" -v s="$ZX_DESKTOP" -v o="$overlay" -v tk="$tick" \
              -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v t0="$t0" -v t1="$t1" \
              -v n="$paints" -v ms="$ms" -v f="${frames:-0}" -v c="${copies:-0}" -v px="${pixels:-0}" \
              -v m="${most:--}" "BEGIN {
                d = (t1 - t0) * tk / 100
                cf = f > 0 ? sprintf(\"%.1f\", c / f) : \"-\"
                pf = f > 0 ? sprintf(\"%.0f\", px / f) : \"-\"
                if (f == 0) m = \"-\"
                printf \"%s %s %s %.1f %.1f %.1f %.2f %s %s %s\\n\", v, s, o, p / d, x / d, w / d, n * 1000 / ms, cf, pf, m
              }" >>"$ZX_M_SAMPLES"
          tail -n 1 "$ZX_M_SAMPLES" >&2
        done
      done
    done
    wine reg delete "HKLM\\Software\\Zentrix" /f >/dev/null 2>&1 || true
  '
done

# The table: medians of the repeats; a missing row fails the run.
echo
echo "cores: $(nproc) of $(nproc --all); load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| size | overlay | variant | saver | X server | wineserver | total | vs peer | vs floor | paints/s | copies/frame | pixels/frame | most pixels |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
python3 - "$samples" "$variants" "$sizes" "$repeats" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    v, s, o, p, x, w, f, cf, pf, m = line.split()
    rows.setdefault((s, o, v), []).append((float(p), float(x), float(w), float(f), cf, pf, m))
order, sizes, repeats = sys.argv[2].split(), sys.argv[3].split(), int(sys.argv[4])
missing = [(s, o, v) for s in sizes for o in "01" for v in order if len(rows.get((s, o, v), [])) != repeats]
def median_text(values, digits=0):
    numbers = [float(t) for t in values if t != "-"]
    return f"{statistics.median(numbers):.{digits}f}" if numbers else "-"
def total_of(key):
    return statistics.median([a[0] + a[1] + a[2] for a in rows[key]])
for (s, o, v) in sorted(rows, key=lambda k: (sizes.index(k[0]), k[1], order.index(k[2]))):
    r = rows[(s, o, v)]
    p, x, w, f = (statistics.median(c) for c in list(zip(*r))[:4])
    total = total_of((s, o, v))
    against = lambda other: f"{total / total_of((s, o, other)):.2f}x" if other != v and (s, o, other) in rows else ""
    copies = median_text([a[4] for a in r], 1)
    print(f"| {s} | {'on' if o == '1' else 'off'} | {v} | {p:.1f} | {x:.1f} | {w:.1f} | {total:.1f} "
          f"| {against('peer')} | {against('floor')} | {f:.1f} "
          f"| {copies} | {median_text([a[5] for a in r])} | {max((a[6] for a in r if a[6] != '-'), key=int, default='-')} |")
if missing:
    print("measure: rows missing: " + ", ".join(f"{s} overlay {o} {v}" for s, o, v in missing), file=sys.stderr)
    sys.exit(1)
EOF

# Whole-process instructions per frame of the tool's render: 2000 frames less 1000,
# once in all and once for the encoding of the last frame's PNG alone (its cost
# follows the picture and the screen's area, not the frames). ZX_MEASURE_INSTRUCTIONS=0
# leaves them out.
[ "${ZX_MEASURE_INSTRUCTIONS:-1}" != 0 ] || exit 0
make --no-print-directory native >/dev/null
collected() {  # collected SIZE FRAMES [CALLGRIND-OPTION]: the instructions counted
  valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" ${3:+"$3"} \
    build/native/tools/zentrix-tool render --seed 9 --size "$1" --step 10 --frames "$2" \
    --out "$out/r.png" 2>"$out/callgrind.log" >/dev/null
  local n; n=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/callgrind.log")
  [ -n "$n" ] || { echo "measure: callgrind counted nothing (see $out/callgrind.log)" >&2; exit 1; }
  echo "$n"
}
echo
echo "| size | instructions per frame, whole process | without the PNG's encoding | in the run's step (StepRun) |"
echo "|---|---|---|---|"
for size in $sizes; do
  all1=$(collected "$size" 1000) all2=$(collected "$size" 2000)
  png1=$(collected "$size" 1000 --toggle-collect='WriteBufferPng*')
  png2=$(collected "$size" 2000 --toggle-collect='WriteBufferPng*')
  step1=$(collected "$size" 1000 --toggle-collect='*StepRun*')
  step2=$(collected "$size" 2000 --toggle-collect='*StepRun*')
  echo "| $size | $(((all2 - all1) / 1000)) | $(((all2 - png2 - all1 + png1) / 1000)) | $(((step2 - step1) / 1000)) |"
done
