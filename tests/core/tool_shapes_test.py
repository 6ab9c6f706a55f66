#!/usr/bin/env python3
"""zentrix-tool figure and picks from the outside: output form, the cycle rules of
the picks for several seeds, and the argument errors (one line on stderr naming
the problem, nothing on stdout, exit code 2)."""
import re
import subprocess
import sys

TOOL = sys.argv[1]
failures = []


def run(*args):
    return subprocess.run([TOOL, *args], capture_output=True, text=True)


def check(cond, what):
    if not cond:
        failures.append(what)


# The number of figures, as the tool names the last one: "(0 to N)".
SHAPES = int(re.search(r"\(0 to ([0-9]+)\)", run("figure").stderr).group(1)) + 1

# Output form of figure.
out = run("figure", "3")
lines = out.stdout.splitlines()
check(out.returncode == 0 and len(lines) == 201, "figure 3: exit 0 and 201 lines")
check(lines[0] == "1 1 1" and lines[8] == "0.882352948 1 1", "figure 3: slots 0 and 8 as %.9g")
check(lines[-1] == "count 200", "figure 3: count line")
check(run("figure", "+2").stdout.splitlines()[-1] == "count 404", "figure +2 reads as 2")

# Picks: the cycle rules for several seeds, with and without the shuffle.
for seed in ("0", "1", "77", "4294967295"):
    for extra in ([], ["--unsort"]):
        count = 10 * SHAPES
        out = run("picks", seed, str(count), *extra)
        picks = [int(w) for w in out.stdout.split()]
        tag = f"picks {seed} {' '.join(extra)}"
        check(out.returncode == 0 and len(picks) == count, f"{tag}: {count} lines")
        check(picks[0] != 0, f"{tag}: first pick is not figure 0")
        check(all(a != b for a, b in zip(picks, picks[1:])), f"{tag}: no figure twice in a row")
        check(all(sorted(picks[c:c + SHAPES]) == list(range(SHAPES)) for c in range(0, count, SHAPES)),
              f"{tag}: each cycle of {SHAPES} holds every figure")
check(run("picks", "5", "40").stdout == run("picks", "5", "40").stdout, "picks: same seed, same picks")
check(run("picks", "5", "40").stdout != run("picks", "5", "40", "--unsort").stdout,
      "picks: the shuffle draws from the same generator")
check(run("picks", "5", "0").stdout == "", "picks K = 0 prints nothing")
check(run("picks", "--unsort", "5", "3").stdout == run("picks", "5", "3", "--unsort").stdout,
      "picks: --unsort anywhere")

# Errors: (arguments, a word the message must contain).
ERRORS = [
    ([], "missing command"),
    (["shapes"], "unknown command"),
    (["figure"], "missing"),
    (["figure", str(SHAPES)], "outside"),
    (["figure", "-1"], "outside"),
    (["figure", "99999999999999999999"], "not a number"),
    (["figure", "x"], "not a number"),
    (["figure", "3x"], "not a number"),
    (["figure", ""], "not a number"),
    (["figure", "3", "4"], "unexpected"),
    (["figure", "3", "--all"], "unknown option"),
    (["picks"], "missing SEED"),
    (["picks", "1"], "missing K"),
    (["picks", "one", "3"], "SEED"),
    (["picks", "-1", "3"], "SEED"),
    (["picks", "4294967296", "3"], "SEED"),
    (["picks", "1", "many"], "K"),
    (["picks", "1", "-3"], "K"),
    (["picks", "1", "3", "--sort"], "unknown option"),
    (["picks", "1", "3", "4"], "unexpected"),
]
for args, word in ERRORS:
    out = run(*args)
    tag = "zentrix-tool " + " ".join(repr(a) for a in args)
    check(out.returncode == 2, f"{tag}: exit code {out.returncode}, want 2")
    check(out.stdout == "", f"{tag}: printed on stdout")
    err = out.stderr.splitlines()
    check(len(err) == 1 and word in err[0], f"{tag}: stderr {out.stderr!r} should be one line naming '{word}'")

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
