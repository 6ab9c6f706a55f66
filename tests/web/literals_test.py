#!/usr/bin/env python3
"""Every extended literal of the core (a number with the L suffix) gets the same
value on the web build as on the x87 builds. The web compiler rounds a literal to
113 bits and the software type then to 64; that equals the x87 compiler's single
rounding to 64 bits unless the 113-bit value lies exactly halfway between two
64-bit values. Checked here with exact rationals for each literal in the sources."""
import re
import sys
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "core" / "model"))
from golden import round_bits  # noqa: E402  (the exact model's rounding)

LITERAL = re.compile(
    r"(?<![\w.])(0[xX][0-9a-fA-F]*\.?[0-9a-fA-F]*[pP][+-]?\d+|(?:\d+\.\d*|\.\d+|\d+)(?:[eE][+-]?\d+)?)[lL]\b")


def value(text):
    if text[:2].lower() == "0x":
        mantissa, exponent = re.split("[pP]", text[2:])
        whole, _, fraction = mantissa.partition(".")
        digits = int((whole or "0") + fraction, 16) if (whole + fraction) else 0
        return Fraction(digits) * Fraction(2) ** (int(exponent) - 4 * len(fraction))
    return Fraction(text)


def main(root):
    sources = [p for d in ("extended", "types", "shapes", "render") for p in sorted((root / d).glob("*.[ch]*"))
               if not p.name.startswith("soft_extended")]
    checked = 0
    bad = []
    for path in sources:
        for number, line in enumerate(path.read_text().splitlines(), 1):
            code = line.split("//")[0]
            for match in LITERAL.finditer(code):
                v = value(match.group(1))
                checked += 1
                if v != 0 and round_bits(round_bits(v, 113), 64) != round_bits(v, 64):
                    bad.append(f"{path.relative_to(root)}:{number}: {match.group(0)}")
    for b in bad:
        print("rounds differently on the web build:", b)
    print(f"{checked} extended literals, {len(bad)} rounding twice to another value")
    if checked < 20:
        print("too few literals found: the pattern no longer matches the sources")
        return 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]))
