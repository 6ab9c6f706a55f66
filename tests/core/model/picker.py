#!/usr/bin/env python3
"""An independent model of Zentrix's figure picker over its random generator.

Usage:
  picker.py SEED K [--unsort]   print the first K picks like `zentrix-tool picks`
  picker.py --check TOOL        compare `TOOL picks SEED 60 [--unsort]` with the model
                                for a few seeds, line for line, over as many figures
                                as the tool has

The generator is PCG32 as its author publishes it (64-bit state, XSH RR output,
the reference seeding and the unbiased bounded draw); the picker follows the rule
as the saver describes it: cycles of all its figures in random order, never the same
figure twice in a row, each draw r mod the figure count of an r from 0 to 99, and with UnSortPoints
1,024 swaps of two slots drawn from 0 to 199 after each figure. Standard library
only; written from those descriptions, not from the C++ code.
"""
import subprocess
import sys

from tool import figure_count

MASK64 = (1 << 64) - 1
MULTIPLIER = 6364136223846793005
INCREMENT = 1442695040888963407

SHAPES = 17  # the saver's; --check takes the tool's count
CLOUD = 200
SWAPS = 1024
SEEDS = (0, 1, 5, 2026, 4294967295)
PICKS = 60


class Pcg32:
    def __init__(self, seed):
        self.state = 0
        self.next()
        self.state = (self.state + seed) & MASK64
        self.next()

    def next(self):
        old = self.state
        self.state = (old * MULTIPLIER + INCREMENT) & MASK64
        xorshifted = (((old >> 18) ^ old) >> 27) & 0xFFFFFFFF
        rot = old >> 59
        return ((xorshifted >> rot) | (xorshifted << ((32 - rot) & 31))) & 0xFFFFFFFF

    def below(self, n):
        threshold = (2**32 - n) % n
        while True:
            r = self.next()
            if r >= threshold:
                return r % n


def picks(seed, count, unsort=False):
    rng = Pcg32(seed)
    used = set()
    last = 0  # as if figure 0 had just been shown
    out = []
    for _ in range(count):
        previous = last
        if len(used) == SHAPES:
            used = set()
        while True:
            last = rng.below(100) % SHAPES
            if last not in used and last != previous:
                break
        used.add(last)
        out.append(last)
        if unsort:
            for _ in range(2 * SWAPS):
                rng.below(CLOUD)
    return out


def check(tool):
    global SHAPES
    SHAPES = figure_count(tool)
    failures = 0
    for seed in SEEDS:
        for unsort in (False, True):
            args = [tool, "picks", str(seed), str(PICKS)] + (["--unsort"] if unsort else [])
            got = [int(line) for line in subprocess.run(
                args, check=True, capture_output=True, text=True).stdout.split()]
            want = picks(seed, PICKS, unsort)
            if got != want:
                failures += 1
                print(f"seed {seed}{' --unsort' if unsort else ''}:\n  tool  {got}\n  model {want}")
    if failures == 0:
        print(f"picker: {len(SEEDS) * 2} sequences of {PICKS} picks agree")
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(argv[2])
    if len(argv) in (3, 4) and (len(argv) == 3 or argv[3] == "--unsort"):
        for figure in picks(int(argv[1]), int(argv[2]), len(argv) == 4):
            print(figure)
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
