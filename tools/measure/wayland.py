"""tools/measure-wayland.sh: what zentrix-wayland costs the machine under a private
headless sway (tests/wayland/sway.py, pixman renderer, one output of each size): the
CPU share of one core (user + system, from /proc) of the client and of sway over
ZX_MEASURE_SECONDS (10), after ZX_SETTLE_SECONDS (2), for zentrix-wayland as a user
runs it, with -fps, hidden (its workspace switched away, so that sway withholds the
frame callback), and the floor (-pace-only: the same pacing, buffers and commits,
nothing drawn). The variants take turns,
ZX_MEASURE_REPEATS (3) times; the table gives the medians. A process that goes
before it is measured fails the run.
  measure-wayland.sh CLIENT"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "wayland"))
from sway import Sway  # noqa: E402

CLIENT = os.path.abspath(sys.argv[1])
SECONDS = float(os.environ.get("ZX_MEASURE_SECONDS", "10"))
SETTLE = float(os.environ.get("ZX_SETTLE_SECONDS", "2"))
REPEATS = int(os.environ.get("ZX_MEASURE_REPEATS", "3"))
SIZES = os.environ.get("ZX_SIZES", "800x600 1920x1080 3840x2160").split()
# Each run: its options, and whether its workspace is switched away once it shows.
VARIANTS = {"floor (-pace-only)": (["-pace-only"], False), "zentrix-wayland": ([], False),
            "zentrix-wayland -fps": (["-fps"], False), "zentrix-wayland hidden": ([], True)}
TICK = os.sysconf("SC_CLK_TCK")


def ticks(pid, what):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except FileNotFoundError:
        sys.exit(f"measure-wayland: the {what} (pid {pid}) has gone")
    return int(fields[11]) + int(fields[12])


def measure(sway, args, hide):
    sway.msg("workspace 1")
    client = subprocess.Popen([CLIENT, *args], env=sway.client_env(), stderr=subprocess.PIPE)
    try:
        sway.wait_for(lambda: len(sway.views()) == 1, "the cover")
        if hide:
            sway.msg("workspace 2")
        time.sleep(SETTLE)
        c0, s0 = ticks(client.pid, "client"), ticks(sway.sway.pid, "sway")
        time.sleep(SECONDS)
        c1, s1 = ticks(client.pid, "client"), ticks(sway.sway.pid, "sway")
    finally:
        client.terminate()
        client.wait()
    share = lambda a, b: 100.0 * (b - a) / TICK / SECONDS  # noqa: E731
    return share(c0, c1), share(s0, s1)


def main():
    print(f"{'size':<10} {'run':<22} {'client':>8} {'sway':>8}")
    for size in SIZES:
        sway = Sway(1, modes=[f"HEADLESS-1 {size}"])
        try:
            runs = {name: [] for name in VARIANTS}
            for _ in range(REPEATS):
                for name, (args, hide) in VARIANTS.items():
                    runs[name].append(measure(sway, args, hide))
        finally:
            sway.stop()
        for name, samples in runs.items():
            client, compositor = (statistics.median(s[i] for s in samples) for i in range(2))
            print(f"{size:<10} {name:<22} {client:7.1f}% {compositor:7.1f}%", flush=True)


main()
