"""web-check's sizes and counts: decimal digits in range, or exit 2 with one line on
stderr and nothing on stdout (the native build's program).
    web_check_cli_test.py path/to/web-check"""
import subprocess
import sys

CHECK = sys.argv[1]

# (arguments after "hashes --frames 1", exit code)
CASES = [
    (["--size", "8x6"], 0),
    (["--size", "16384x1"], 0),
    (["--size", "-8x6"], 2),
    (["--size", "8x-6"], 2),
    (["--size", "4294967304x6"], 2),  # 2^32 + 8, which wraps to 8 when read as unsigned
    (["--size", "16385x6"], 2),
    (["--size", "0x6"], 2),
    (["--size", " 8x6"], 2),
    (["--size", "8x6x"], 2),
    (["--size", "8X6"], 2),
    (["--seed", "-1", "--size", "8x6"], 2),
    (["--seed", "4294967296", "--size", "8x6"], 2),
    (["--seed", "4294967295", "--size", "8x6"], 0),
]

failures = 0
for args, want in CASES:
    for command in (["hashes", "--frames", "1"], ["time", "--frames", "1"]):
        if command[0] == "time" and args[0] != "--size":
            continue
        p = subprocess.run([CHECK] + command + args, capture_output=True, text=True)
        errors = p.stderr.splitlines()
        ok = p.returncode == want and (want == 0 or (p.stdout == "" and len(errors) == 1))
        if not ok:
            failures += 1
            print(f"FAIL: {' '.join(command + args)}: exit {p.returncode} (want {want}), "
                  f"stdout {p.stdout!r}, stderr {p.stderr!r}")
print(f"web_check_cli: {len(CASES)} cases, {failures} failures")
sys.exit(1 if failures else 0)
