#!/usr/bin/env bash
# The hack under the real XScreenSaver daemon: activated with zentrix as its one
# program, the screen shows the cloud (grey pixels only, about as many as 200
# points make); deactivated, the hack is gone. The daemon refuses to run hacks as
# root, so as root it runs as nobody, with a home of its own for its settings.
# Run under tools/with-xvfb.sh.
#   daemon_test.sh path/to/zentrix path/to/screen_shot [screenshot.png]
# ZX_HACK_ARGS adds options to the hack's command line (e.g. --fps for a picture).
# ZX_HOME_SETUP is instead a shell command that writes the user's ~/.xscreensaver as a
# user would (the package's read-me steps), with a bare "zentrix" in the list; the hack
# is started as the first of the daemon's list. The daemon puts its own hack folder
# first on a hack's PATH, where the machine may have a zentrix installed, so the list's
# "zentrix" is then made the path of the copy under test.
set -u
hack=$1 shot=$2 png=${3:-}
command -v xscreensaver >/dev/null || { echo "FAIL: xscreensaver is not installed (tools/setup.sh)"; exit 1; }
dir=$(mktemp -d /tmp/zx-daemon-XXXXXX)
[ -n "$dir" ] || { echo "FAIL: no scratch folder"; exit 1; }
daemon_pid=
cleanup() {
  if [ -n "$daemon_pid" ]; then kill "$daemon_pid" 2>/dev/null; wait "$daemon_pid" 2>/dev/null; fi
  rm -rf "$dir"
}
trap cleanup EXIT
chmod 755 "$dir"
mkdir "$dir/home"
# A copy where the unprivileged user can run it, whatever the checkout's rights.
exe=$dir/zentrix
cp "$hack" "$exe"
chmod 755 "$exe"
if [ -z "${ZX_HOME_SETUP:-}" ]; then
  cat >"$dir/home/.xscreensaver" <<CONF
mode:		one
selected:	0
timeout:	8:00:00
cycle:		0
lock:		False
splash:		False
fade:		False
unfade:		False
dpmsEnabled:	False
grabDesktopImages:	False
programs:	$dir/zentrix --root ${ZX_HACK_ARGS:-} \n
CONF
fi
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$dir/home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
run_user() { env HOME="$dir/home" "${as_user[@]}" "$@"; }
fail=0
if [ -n "${ZX_HOME_SETUP:-}" ]; then
  run_user sh -c "$ZX_HOME_SETUP" || { echo "FAIL: the set-up of ~/.xscreensaver failed"; exit 1; }
  # The command word of a list entry: after "programs:", blanks, or a "-" or "GL:".
  entry='^((programs:)?[[:space:]]*(-[[:space:]]*)?(GL:[[:space:]]*)?)zentrix([[:space:]])'
  [ "$(grep -Ec "$entry" "$dir/home/.xscreensaver")" = 1 ] ||
    { echo "FAIL: the set-up wrote no one zentrix entry:"; cat "$dir/home/.xscreensaver"; exit 1; }
  run_user sed -i -E "s#$entry#\\1$exe\\5#" "$dir/home/.xscreensaver"
fi

# The daemon answers once it is up: within 30 s, since on a machine busy with other
# tests it has taken more than 10. One that gave up at its start (seen once under
# load) is started again, twice at most; its log goes with the failure.
up=0
for attempt in 1 2 3; do
  run_user xscreensaver -no-splash >"$dir/daemon.log" 2>&1 &
  daemon_pid=$!
  for _ in $(seq 300); do
    if run_user xscreensaver-command -version >/dev/null 2>&1; then up=1; break; fi
    kill -0 "$daemon_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$up" = 1 ] && break
  echo "daemon_test: the daemon is not up (attempt $attempt):"; tail -n 20 "$dir/daemon.log"
  kill "$daemon_pid" 2>/dev/null; wait "$daemon_pid" 2>/dev/null; daemon_pid=
done
[ "$up" = 1 ] || { echo "FAIL: the daemon did not come up"; exit 1; }

hack_pids() {  # the processes running the copy of the hack
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$exe" ] && echo "${p#/proc/}"
  done
}

if [ -n "${ZX_HOME_SETUP:-}" ]; then
  run_user xscreensaver-command -select 1 >/dev/null
else
  run_user xscreensaver-command -activate >/dev/null
fi
running=
for _ in $(seq 100); do
  running=$(hack_pids)
  [ -n "$running" ] && break
  sleep 0.1
done
[ -n "$running" ] || { echo "FAIL: the daemon did not start the hack"; tail -n 20 "$dir/daemon.log"; exit 1; }
# The screen once the hack has drawn its cloud there (a minute is for a fault only).
for _ in $(seq 600); do
  stats=$("$shot" $png) || { echo "FAIL: cannot read the screen"; exit 1; }
  read -r _ grey _ other <<<"$stats"
  [ "$grey" -ge 200 ] && break
  sleep 0.1
done
echo "daemon_test: $stats"
# 200 points of 3 x 3 pixels, some hidden behind others or off the screen edge.
if [ "$other" != 0 ]; then echo "FAIL: $other pixels are neither black nor grey"; fail=1; fi
if [ "$grey" -lt 200 ] || [ "$grey" -gt 2400 ]; then
  echo "FAIL: $grey grey pixels is not a cloud of 200 points"; fail=1
fi

run_user xscreensaver-command -deactivate >/dev/null
gone=0
for _ in $(seq 100); do
  [ -z "$(hack_pids)" ] && { gone=1; break; }
  sleep 0.1
done
if [ "$gone" != 1 ]; then echo "FAIL: the hack still runs after the deactivation"; fail=1; fi
# The daemon reports a hack that exits or crashes by its command line.
if grep -i "zentrix" "$dir/daemon.log" | grep -qiv "killing\|launching\|spawning"; then
  echo "FAIL: the daemon reports trouble with the hack:"; tail -n 20 "$dir/daemon.log"; fail=1
fi
exit $fail
