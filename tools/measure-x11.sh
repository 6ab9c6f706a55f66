#!/usr/bin/env bash
# Measures the X11 hack next to Zentrix.scr under Wine, full screen with the frame-
# rate overlay on, at each size of ZX_SIZES ("800x600 1920x1080 3840x2160" by
# default), each run on a fresh Xvfb of that size: the CPU share of one core (user +
# system, from /proc) of the saver, of the X server and of wineserver over
# ZX_MEASURE_SECONDS (10), after a few seconds to settle. The hack runs as
# XScreenSaver runs it (-root -fps: the pieces that changed, one put each), and
# again with -put-bounds (the changes' bounding rectangles), -full-put (the whole
# window every frame) and -no-shm, to show what each saves. Then the copies and
# pixels it puts per frame, counted by the hack (-count-puts) over 1000 frames on
# its test clock. A screenshot of each run, with the frame rate in its overlay, goes
# to build/measure-x11/. A process it cannot find fails the run.
#   make native win32 && tools/measure-x11.sh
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
  pct() { awk -v d=$(($2 - $1)) -v t="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f%%", 100 * d / t / s }'; }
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
scr=$root/build/win32/Zentrix.scr
for f in "$hack" "$shot" "$scr"; do
  [ -f "$f" ] || { echo "measure-x11: $f is missing (make native win32)" >&2; exit 1; }
done
out=$root/build/measure-x11
mkdir -p "$out"
row size run saver X wineserver screenshot
sizes=${ZX_SIZES:-800x600 1920x1080 3840x2160}
for size in $sizes; do
  for variant in "" -put-bounds -full-put -no-shm; do
    "$root/tools/with-xvfb.sh" -screen "${size}x24" "$0" --run "$size" "zentrix -root -fps $variant" \
      "$out/zentrix-$size$variant.png" "$hack" -root -fps $variant
  done
  # Zentrix.scr in a Wine desktop of the same size, on a server of that size.
  "$root/tools/with-xvfb.sh" -screen "${size}x24" \
    env ZX_KEEP_DISPLAY=1 ZX_DESKTOP="$size" ZX_WINE_DIR="$root/build/wine-measure-$size" ZX_SETTLE_SECONDS=4 \
    "$root/tools/with-wine.sh" bash -c '
      wine reg add "HKLM\\Software\\Zentrix" /v ShowFPS /t REG_SZ /d 1 /f >/dev/null 2>&1
      "$@"
      wine reg delete "HKLM\\Software\\Zentrix" /f >/dev/null 2>&1 || true
    ' - "$0" --run "$size" "Zentrix.scr /s (Wine)" "$out/Zentrix.scr-$size.png" wine "$scr" /s
done

# What the hack puts in a frame of changes, as it counts it.
echo
for size in $sizes; do
  for variant in "" -put-bounds; do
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
