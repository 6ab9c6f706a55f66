#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb (2048 x 1200 at 24 bits unless
# -screen says otherwise: room for a 1920 x 1080 window; ZX_XVFB_ARGS adds more
# arguments) and ZX_XVFB_PID to its process, and stops that server afterwards. The
# display number is drawn at random from 1000 up and given to the server, which
# then takes its lock before it makes its sockets: a server that looks for a free
# number itself (-displayfd alone) unlinks the socket of each number it tries, and
# with many servers starting at once a running one lost its own that way. A server
# that does not start (its number in use, or drawn by another server starting at
# the same moment) gives way to another number, ten times at most.
#   tools/with-xvfb.sh [-screen WxHxD] command args...
set -euo pipefail
screen=2048x1200x24
if [ "${1:-}" = "-screen" ]; then screen=$2; shift 2; fi
dir=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
# The server writes its number to the file once it takes clients; a minute is for
# a fault only.
start_server() {
  : >"$dir/display"
  # shellcheck disable=SC2086 # ZX_XVFB_ARGS: more arguments for the server, as words
  Xvfb ":$1" -displayfd 3 -screen 0 "$screen" -nolisten tcp ${ZX_XVFB_ARGS:-} \
    3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 600); do
    [ -n "$(tr -dc 0-9 <"$dir/display")" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  return 1
}
display_no=
for _ in $(seq 10); do
  n=$((1000 + ((RANDOM << 15) | RANDOM) % 58000))
  if start_server "$n"; then display_no=$n; break; fi
done
[ -n "$display_no" ] || { echo "with-xvfb: Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display_no" ZX_XVFB_PID=$xvfb_pid
"$@"
