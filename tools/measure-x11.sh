#!/usr/bin/env bash
# Measures the X11 hack next to its peer and its floor, and Zentrix.scr under Wine,
# full screen with the frame-rate overlay on, at each size of ZX_SIZES ("800x600
# 1920x1080 3840x2160" by default), each run on a fresh Xvfb of that size: the CPU
# share of one core (user + system, from /proc) of the saver, of the X server and
# of wineserver over ZX_MEASURE_SECONDS (10), after a few seconds to settle. The
# variants (ZX_MEASURE_VARIANTS) take turns at each size, ZX_MEASURE_REPEATS (3)
# times, and the table gives the medians with each total against the peer's and the
# floor's:
#   floor           tools/measure/x11_peer.cpp drawing nothing: the frame loop and
#                   its flush alone
#   peer            the same program drawing the 200 squares with core Xlib, no
#                   buffer (XFillRectangles black over the old squares, then one
#                   XFillRectangles per grey level, one XFlush a frame)
#   zentrix         the hack as XScreenSaver runs it (-root -fps): the changes put
#                   from shared memory, on a screen of 4 million pixels or more the
#                   squares filled
#   zentrix-no-fills, zentrix-fills
#                   the hack with -no-fills (put from shared memory at every size,
#                   its way before fills) and -put-fills (fills at every size)
#   zentrix-pieces, zentrix-sync-each, zentrix-no-shm, zentrix-bounds, zentrix-full
#                   the hack with -put-pieces (the pieces unless the rectangles
#                   are small), -sync-each (a round trip every frame),
#                   -no-shm (XPutImage of the pieces), -put-bounds (the changes'
#                   bounding rectangles), -full-put (the whole window every frame)
#   Zentrix.scr     under Wine in a desktop of the same size
# Then the copies and pixels the hack puts per frame and the squares it fills, counted by the hack
# (-count-puts) over 1000 frames on its test clock. A screenshot of each run, with
# the frame rate in its overlay, goes to build/measure-x11/, the samples to
# build/measure-x11/samples.txt. A process it cannot find fails the run.
#   make native win32 && tools/measure-x11.sh
#   ZX_SIZES=800x600 ZX_MEASURE_REPEATS=1 ZX_MEASURE_VARIANTS="peer zentrix" tools/measure-x11.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shot=$root/build/native/tests/x11/screen_shot
seconds=${ZX_MEASURE_SECONDS:-10}
row() { printf "%-10s %-30s %8s %8s %10s  %s\n" "$@"; }

# measure-x11.sh --run SIZE LABEL PNG COMMAND...: inside a display made by
# with-xvfb.sh, one measured run of COMMAND.
if [ "${1:-}" = "--run" ]; then
  size=$2 label=$3 png=$4
  shift 4
  ticks() {  # ticks NAME PID: user and system ticks of a process that must be running
    local line
    [ -n "$2" ] || { echo "measure-x11: $size $label: no $1 process to measure" >&2; exit 1; }
    line=$(cat "/proc/$2/stat" 2>/dev/null) || { echo "measure-x11: $size $label: the $1 (pid $2) has gone" >&2; exit 1; }
    echo "$line" | awk '{print $14 + $15}'
  }
  pct() { awk -v d=$(($2 - $1)) -v t="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.2f%%", 100 * d / t / s }'; }
  "$@" &
  saver=$!
  # Wine's start takes longer; wine becomes the Windows process itself.
  sleep "${ZX_SETTLE_SECONDS:-2}"
  ws=
  if [ -n "${WINEPREFIX:-}" ]; then
    # This prefix's wineserver, not another one on the machine.
    for p in /proc/[0-9]*; do
      case "$(readlink "$p/exe" 2>/dev/null)" in *wineserver*)
        tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && ws=${p#/proc/} ;;
      esac
    done
  fi
  wine=false
  [ -z "${WINEPREFIX:-}" ] || wine=true
  s0=$(ticks saver $saver) x0=$(ticks "X server" "${ZX_XVFB_PID:-}")
  ! $wine || w0=$(ticks wineserver "$ws")
  sleep "$seconds"
  s1=$(ticks saver $saver) x1=$(ticks "X server" "${ZX_XVFB_PID:-}")
  ! $wine || w1=$(ticks wineserver "$ws")
  "$shot" "$png" >/dev/null
  if [ -n "${WINEPREFIX:-}" ]; then xdotool key space; else kill "$saver"; fi
  wait "$saver" 2>/dev/null || true
  wineserver_pct=-
  ! $wine || wineserver_pct=$(pct $w0 $w1)
  row "$size" "$label" "$(pct $s0 $s1)" "$(pct $x0 $x1)" "$wineserver_pct" "$png"
  exit 0
fi

hack=$root/build/native/host/x11/zentrix
peer=$root/build/native/tools/x11-peer
scr=$root/build/win32/Zentrix.scr
for f in "$hack" "$shot" "$peer" "$scr"; do
  [ -f "$f" ] || { echo "measure-x11: $f is missing (make native win32)" >&2; exit 1; }
done
out=$root/build/measure-x11
mkdir -p "$out"
sizes=${ZX_SIZES:-800x600 1920x1080 3840x2160}
repeats=${ZX_MEASURE_REPEATS:-3}
variants=${ZX_MEASURE_VARIANTS:-floor peer zentrix zentrix-no-fills zentrix-fills zentrix-pieces zentrix-sync-each zentrix-no-shm zentrix-bounds zentrix-full Zentrix.scr}
samples=$out/samples.txt
: >"$samples"
# The variants take turns, size by size, ZX_MEASURE_REPEATS times, each on a fresh
# server, so that the machine's load falls on all of them alike.
echo "cores: $(nproc)"
row size run saver X wineserver screenshot
for size in $sizes; do
  for rep in $(seq "$repeats"); do
    for variant in $variants; do
      png=$out/$variant-$size.png
      echo "measure-x11: $size $variant ($rep of $repeats), load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
      case $variant in
        floor) command=("$peer" -squares 0) ;;
        peer) command=("$peer") ;;
        zentrix) command=("$hack" -root -fps) ;;
        zentrix-no-fills) command=("$hack" -root -fps -no-fills) ;;
        zentrix-fills) command=("$hack" -root -fps -put-fills) ;;
        zentrix-sync-each) command=("$hack" -root -fps -sync-each) ;;
        zentrix-pieces) command=("$hack" -root -fps -put-pieces) ;;
        zentrix-bounds) command=("$hack" -root -fps -put-bounds) ;;
        zentrix-full) command=("$hack" -root -fps -full-put) ;;
        zentrix-no-shm) command=("$hack" -root -fps -no-shm) ;;
        Zentrix.scr) command=() ;;
        *) echo "measure-x11: unknown variant $variant" >&2; exit 1 ;;
      esac
      if [ "$variant" = Zentrix.scr ]; then
        # Zentrix.scr in a Wine desktop of the same size, on a server of that size.
        line=$("$root/tools/with-xvfb.sh" -screen "${size}x24" \
          env ZX_KEEP_DISPLAY=1 ZX_DESKTOP="$size" ZX_WINE_DIR="$root/build/wine-measure-$size" ZX_SETTLE_SECONDS=4 \
          "$root/tools/with-wine.sh" bash -c '
            wine reg add "HKLM\\Software\\Zentrix" /v ShowFPS /t REG_SZ /d 1 /f >/dev/null 2>&1
            "$@"
            wine reg delete "HKLM\\Software\\Zentrix" /f >/dev/null 2>&1 || true
          ' - "$0" --run "$size" "$variant" "$png" wine "$scr" /s)
      else
        line=$("$root/tools/with-xvfb.sh" -screen "${size}x24" "$0" --run "$size" "$variant" "$png" "${command[@]}")
      fi
      echo "$line"
      echo "$line" >>"$samples"
    done
  done
done

# The medians of the repeats: each run's CPU, the saver's and its servers' together,
# and that total against the peer's and the floor's at the same size.
echo
echo "cores: $(nproc); load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$samples" "$repeats" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    size, variant, saver, x, wine = line.split()[:5]
    number = lambda t: float(t.rstrip("%")) if t != "-" else 0.0
    runs.setdefault((size, variant), []).append((number(saver), number(x), number(wine)))
repeats = int(sys.argv[2])
print(f"{'size':<10} {'run':<16} {'saver':>7} {'X':>7} {'wine':>7} {'total':>7} {'vs peer':>8} {'vs floor':>9}")
failed = False
for (size, variant), r in runs.items():
    if len(r) != repeats:
        print(f"measure-x11: {size} {variant} has {len(r)} runs of {repeats}", file=sys.stderr)
        failed = True
    med = [statistics.median(c) for c in zip(*r)]
    total = statistics.median([sum(t) for t in r])
    def against(other):
        o = runs.get((size, other))
        return f"{total / statistics.median([sum(t) for t in o]):.2f}x" if o and other != variant else ""
    print(f"{size:<10} {variant:<16} {med[0]:>6.2f}% {med[1]:>6.2f}% {med[2]:>6.2f}% {total:>6.2f}% "
          f"{against('peer'):>8} {against('floor'):>9}")
sys.exit(1 if failed else 0)
PY

# What the hack puts in a frame of changes, as it counts it.
echo
for size in $sizes; do
  for variant in "" -no-fills -put-fills -put-bounds; do
    # After its frames the hack keeps showing the last one: it is stopped once it
    # has told its count.
    line=$("$root/tools/with-xvfb.sh" -screen "${size}x24" bash -c '
      log=$(mktemp)
      "$@" 2>"$log" >/dev/null &
      hack=$!
      for _ in $(seq 600); do
        grep -q "frames of changes" "$log" && break
        kill -0 $hack 2>/dev/null || break
        sleep 0.2
      done
      kill $hack 2>/dev/null || true
      wait $hack 2>/dev/null || true
      grep -m 1 "frames of changes" "$log" || true
      rm -f "$log"' - "$hack" -root -fps -seed 9 -tick-step 10 -frames 1000 -delay 1000 -count-puts $variant)
    [ -n "$line" ] || { echo "measure-x11: $size: the hack counted no puts" >&2; exit 1; }
    printf "%-10s %-22s %s\n" "$size" "zentrix $variant" "${line#zentrix: }"
  done
done
