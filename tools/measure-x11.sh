#!/usr/bin/env bash
# Measures the X11 hack next to Zentrix.scr under Wine, full screen with the frame-
# rate overlay on, at each size of ZX_SIZES ("800x600 1920x1080" by default), each
# on a fresh Xvfb of that size: the CPU share (user + system, from /proc) of the
# saver and of the X server (and of wineserver) over ZX_MEASURE_SECONDS (10), after
# a few seconds to settle. The hack runs as XScreenSaver runs it (-root -fps), and
# again with -full-put (the whole window every frame) and with -no-shm, to show
# what the partial copy and shared memory save. A screenshot of each run, with the
# frame rate in its overlay, goes to build/measure-x11/.
#   make native win32 && tools/measure-x11.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hack=$root/build/native/host/x11/zentrix
shot=$root/build/native/tests/x11/screen_shot
scr=$root/build/win32/Zentrix.scr
for f in "$hack" "$shot" "$scr"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "measure-x11: $f is missing (make native win32)" >&2; exit 1; }
done
sizes=${ZX_SIZES:-800x600 1920x1080}
seconds=${ZX_MEASURE_SECONDS:-10}
out=$root/build/measure-x11
mkdir -p "$out"
tick=$(getconf CLK_TCK)

cpu_ticks() {  # the user + system ticks of a process
  awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0
}

xvfb_pid=
start_xvfb() {  # start_xvfb WxH: a server of that size; sets DISPLAY
  local dfile
  dfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$dfile" 2>/dev/null &
  xvfb_pid=$!
  local n=
  for _ in $(seq 100); do
    n=$(tr -dc 0-9 <"$dfile" 2>/dev/null || true)
    [ -n "$n" ] && break
    sleep 0.1
  done
  rm -f "$dfile"
  [ -n "$n" ] || { echo "measure-x11: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$n"
}
stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
trap stop_xvfb EXIT

# percent START END: the share of one core over the measured interval
percent() { awk -v d=$(($2 - $1)) -v t="$tick" -v s="$seconds" 'BEGIN { printf "%.1f%%", 100 * d / t / s }'; }

printf "%-10s %-30s %8s %8s %8s  %s\n" size run saver X wineserver screenshot
for size in $sizes; do
  for variant in "" "-full-put" "-no-shm"; do
    start_xvfb "$size"
    "$hack" -root -fps $variant &
    saver=$!
    sleep 2
    s0=$(cpu_ticks $saver) x0=$(cpu_ticks $xvfb_pid)
    sleep "$seconds"
    s1=$(cpu_ticks $saver) x1=$(cpu_ticks $xvfb_pid)
    png="$out/zentrix-$size${variant}.png"
    "$shot" "$png" >/dev/null
    kill "$saver"
    wait "$saver" 2>/dev/null || true
    stop_xvfb
    printf "%-10s %-30s %8s %8s %8s  %s\n" "$size" "zentrix -root -fps $variant" "$(percent $s0 $s1)" \
      "$(percent $x0 $x1)" - "$png"
  done

  # Zentrix.scr in a Wine desktop of the same size, on a server of that size.
  start_xvfb "$size"
  export ZX_M_SCR="$scr" ZX_M_SECONDS="$seconds" ZX_M_XVFB="$xvfb_pid" ZX_M_SHOT="$shot" \
    ZX_M_PNG="$out/Zentrix.scr-$size.png" ZX_M_SIZE="$size" ZX_M_TICK="$tick"
  ZX_KEEP_DISPLAY=1 ZX_DESKTOP="$size" ZX_WINE_DIR="$root/build/wine-measure-$size" \
    "$root/tools/with-wine.sh" bash -c '
    ticks() { awk "{print \$14 + \$15}" "/proc/$1/stat" 2>/dev/null || echo 0; }
    pct() { awk -v d=$(($2 - $1)) -v t="$ZX_M_TICK" -v s="$ZX_M_SECONDS" "BEGIN { printf \"%.1f%%\", 100 * d / t / s }"; }
    wine reg add "HKLM\\Software\\Zentrix" /v ShowFPS /t REG_SZ /d 1 /f >/dev/null 2>&1
    wine "$ZX_M_SCR" /s &
    saver=$!
    sleep 4
    # This prefix'"'"'s wineserver, not another one on the machine.
    ws=
    for p in /proc/[0-9]*; do
      case "$(readlink "$p/exe" 2>/dev/null)" in *wineserver*)
        tr "\0" "\n" <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && ws=${p#/proc/} ;;
      esac
    done
    s0=$(ticks $saver) x0=$(ticks $ZX_M_XVFB) w0=$(ticks $ws)
    sleep "$ZX_M_SECONDS"
    s1=$(ticks $saver) x1=$(ticks $ZX_M_XVFB) w1=$(ticks $ws)
    "$ZX_M_SHOT" "$ZX_M_PNG" >/dev/null
    xdotool key space
    wait "$saver" || true
    wine reg delete "HKLM\\Software\\Zentrix" /f >/dev/null 2>&1 || true
    printf "%-10s %-30s %8s %8s %8s  %s\n" "$ZX_M_SIZE" "Zentrix.scr /s (Wine)" "$(pct $s0 $s1)" "$(pct $x0 $x1)" \
      "$(pct $w0 $w1)" "$ZX_M_PNG"
  '
  stop_xvfb
done
