#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb (2048 x 1200 at 24 bits unless
# -screen says otherwise: room for a 1920 x 1080 window; ZX_XVFB_ARGS adds more
# arguments) and ZX_XVFB_PID to its process, and stops that server afterwards. The
# server picks a free display number itself (-displayfd), so other servers on the
# machine are left be.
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
# shellcheck disable=SC2086 # ZX_XVFB_ARGS: more arguments for the server, as words
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp ${ZX_XVFB_ARGS:-} 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!
display_no=
for _ in $(seq 100); do
  display_no=$(tr -dc 0-9 <"$dir/display" 2>/dev/null || true)
  [ -n "$display_no" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$display_no" ] || { echo "with-xvfb: Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display_no" ZX_XVFB_PID=$xvfb_pid
"$@"
