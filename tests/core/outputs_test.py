#!/usr/bin/env python3
"""zentrix-tool's render, trace and gallery outputs pinned by SHA-256: a table of
seeds, sizes (the preview among them), steps and settings, hashed once from a build
known to be right and checked from then on, so that a change meant to leave the
pixels and the timeline alone is shown to do so.

Usage: outputs_test.py path/to/zentrix-tool [--write]
       --write prints the table afresh (for outputs.sha256, beside this file) instead of checking it.
"""
import hashlib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "outputs.sha256")

# Each case is the tool's arguments; '-' sends the file to standard output.
RENDER = [
    "--seed 1 --step 10 --frames 3000",
    "--seed 5 --step 10 --frames 600 --size 640x480",
    "--seed 9 --step 10 --frames 2000 --size 1920x1080",
    "--seed 9 --step 10 --frames 400 --size 3840x2160",
    "--seed 2 --step 16 --frames 1500 --move3d 0",
    "--seed 3 --step 200 --frames 300 --unsort",
    "--seed 4 --step 5 --frames 700 --unsort --move3d 0",
    "--seed 6 --step 300 --frames 120",
    "--seed 7 --step 33 --frames 900 --size 37x23",
    "--seed 8 --step 10 --frames 1200 --size 1x1",
    "--seed 4294967295 --step 10 --frames 1000 --size 1024x768",
    "--seed 0 --step 10 --frames 2500 --size 152x112 --preview",
    "--seed 11 --step 25 --frames 800 --size 800x600 --preview --unsort",
    "--seed 12 --step 10 --frames 900 --size 300x200 --preview --move3d 0",
]
CASES = (
    [f"render {r} --out -" for r in RENDER]
    + [
        "render --seed 5 --size 640x480 --step 10 --frames 600 --every 2 --from 301 --gif -",
        "render --seed 1 --size 152x112 --step 20 --frames 400 --preview --gif -",
        "trace --seed 1 --step 10 --frames 3000 --move3d 0",
        "trace --seed 77 --step 10 --frames 3000",
        "trace --seed 3 --step 200 --frames 500 --unsort",
        "trace --seed 4 --step 7 --frames 2000 --unsort --move3d 0",
        "trace --seed 4294967295 --step 150 --frames 400",
        "gallery --out -",
    ]
)


def digest(case):
    with tempfile.TemporaryDirectory() as work:
        p = subprocess.run([TOOL, *case.split()], cwd=work, capture_output=True)
        if p.returncode != 0:
            return f"exit {p.returncode}: {p.stderr.decode().strip()}"
        return hashlib.sha256(p.stdout).hexdigest()


def main():
    if "--write" in sys.argv:
        for case in CASES:
            print(f"{digest(case)}  {case}")
        return 0
    expected = {}
    with open(TABLE) as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                sha, case = line.split("  ", 1)
                expected[case] = sha
    failures = [c for c in CASES if c not in expected]
    failures = [f"not in {TABLE}: {c}" for c in failures]
    for case in CASES:
        if case in expected:
            got = digest(case)
            if got != expected[case]:
                failures.append(f"{case}\n    expected {expected[case]}\n    got      {got}")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} outputs as pinned")
    return 1 if failures else 0


TOOL = os.path.abspath(sys.argv[1])
sys.exit(main())
