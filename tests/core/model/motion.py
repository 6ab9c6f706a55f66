#!/usr/bin/env python3
"""An exact model of Zentrix's motion step, blend and drawing pass, as the golden
test of the core runs them: every extended step rounded to a 64-bit significand and
every stored value to a 24-bit one, halves to even (the roundings of golden.py),
the random reals from the generator of picker.py. Written from the description of
the three steps, not from the C++ code. Standard library only.

Usage:
  motion.py                 print the values the golden test holds
  motion.py --check FILE    compare them with the constants written in FILE
                            (tests/core/golden_test.cpp)
"""
from fractions import Fraction as F
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from golden import PI, S, X, bits, cosl, sinl, sqrtl  # noqa: E402
from picker import Pcg32  # noqa: E402

CLOUD = 200


def f32(text):
    """A single-precision constant written in decimal."""
    return S(F(text))


class Motion:
    """The pose and the speeds, with Move3D on, from their start values."""

    def __init__(self, rng):
        self.rng = rng
        self.angle_x = self.angle_y = F(0)
        self.offset_x = self.offset_y = self.offset_z = F(0)
        self.spin_x, self.spin_y = f32("0.35"), f32("0.25")
        self.drift_x, self.drift_y, self.drift_z = f32("0.00093"), f32("0.00111"), f32("0.0018")

    def spin(self):
        # A real in [0, 1): the generator's 32 bits over 2^32, exact.
        r = F(self.rng.next(), 2**32)
        return S(X(X(r / 3) + F(1, 4)))

    def step(self, ms):
        self.angle_x = S(X(X(X(X(PI * ms) * self.spin_x) / 1000) + self.angle_x))
        self.angle_y = S(X(X(X(X(PI * ms) * self.spin_y) / 1000) + self.angle_y))

        self.offset_x = S(X(X(self.drift_x * ms) + self.offset_x))
        if self.offset_x > X(F(7, 2) - X(self.offset_z / F(5, 2))):
            self.drift_x = -abs(self.drift_x)
            self.spin_y = -self.spin()
        if self.offset_x < X(X(self.offset_z / F(5, 2)) - F(7, 2)):
            self.drift_x = abs(self.drift_x)
            self.spin_y = self.spin()

        self.offset_y = S(X(X(self.drift_y * ms) + self.offset_y))
        if self.offset_y > X(3 - X(self.offset_z / 3)):
            self.drift_y = -abs(self.drift_y)
            self.spin_x = -self.spin()
        if self.offset_y < X(X(self.offset_z / 3) - 3):
            self.drift_y = abs(self.drift_y)
            self.spin_x = self.spin()

        self.offset_z = S(X(X(self.drift_z * ms) + self.offset_z))
        if self.offset_z > 4:
            self.drift_z = -abs(self.drift_z)
            self.spin_x = -self.spin()
            self.spin_y = -self.spin()
        if self.offset_z < -10:
            self.drift_z = abs(self.drift_z)
            self.spin_x = self.spin()
            self.spin_y = self.spin()

    def pose(self):
        return [self.angle_x, self.angle_y, self.offset_x, self.offset_y, self.offset_z,
                self.spin_x, self.spin_y, self.drift_x, self.drift_y, self.drift_z]


def lattice(twist):
    """The golden test's cloud, in single-precision arithmetic as written there."""
    c = []
    for i in range(CLOUD):
        c.append((S(S(S((i % 7) * f32("0.4321")) - f32("1.3")) + twist),
                  S(S((i % 11) * f32("0.2718")) - f32("1.4")),
                  S(S(S((i % 13) * f32("0.2345")) - f32("1.45")) - twist)))
    return c


def blend(source, target, percent):
    return [tuple(S(X(X(X(t - s) * percent) / 100) + s) for s, t in zip(p, q))
            for p, q in zip(source, target)]


def turn(a, b, angle):
    """(a, b) turned by angle: a c - b s, a s + b c, each rounded to single."""
    s, c = S(sinl(angle)), S(cosl(angle))
    return S(X(X(a * c) - X(b * s))), S(X(X(a * s) + X(b * c)))


def rotate(p, ax, ay, az):
    x, y, z = p
    if ax != 0:
        y, z = turn(y, z, ax)
    if ay != 0:
        z, x = turn(z, x, ay)  # x c + z s, -x s + z c
    if az != 0:
        x, y = turn(x, y, az)
    return x, y, z


def shade(p):
    x, y, z = p
    dz = X(z - X(F("1.732")))
    d = S(sqrtl(X(X(X(x * x) + X(y * y)) + X(dz * dz))))
    g = int(X(255 - X(d * 62)))  # toward zero
    return max(g, 0)


def round_even(q):
    n = q.numerator // q.denominator
    rest = q - n
    if rest > F(1, 2) or (rest == F(1, 2) and n % 2 == 1):
        n += 1
    return n


def draw(cloud, pose, width, height):
    """The pixels (0x00rrggbb rows) and the dirty rectangle of one pass."""
    ax, ay, az, ox, oy, oz = pose
    cx, cy = width // 2, height // 2
    sx, sy = F(width // 8), F(height // 6)
    pixels = [0] * (width * height)
    dirty = [width, height, 0, 0]
    for p in cloud:
        r = rotate(p, ax, ay, az)
        g = shade(r)
        w = S(X(1 - X(X(r[2] + oz) / 10)))
        px = round_even(X(X(X(r[0] + ox) / w) * sx)) + cx
        py = round_even(X(X(X(r[1] + oy) / w) * sy)) + cy
        grey = g * 0x010101
        for yy in range(max(py, 0), min(py + 3, height)):
            for xx in range(max(px, 0), min(px + 3, width)):
                pixels[yy * width + xx] = grey
        dirty = [min(dirty[0], px), min(dirty[1], py), max(dirty[2], px + 3), max(dirty[3], py + 3)]
    return pixels, dirty


def fnv(words):
    h = 2166136261
    for w in words:
        for k in range(4):
            h ^= (w >> (8 * k)) & 0xFF
            h = (h * 16777619) & 0xFFFFFFFF
    return h


def golden():
    motion = Motion(Pcg32(2024))
    for frame in range(30000):
        motion.step(S(F(10 + (frame * 7919) % 191) + F(1, 4)))
    pose = [bits(v) for v in motion.pose()]

    current = blend(lattice(F(0)), lattice(f32("0.3")), f32("37.3"))
    blend_hash = fnv([bits(v) for p in current for v in p])

    draw_pose = (motion.angle_x, motion.angle_y, f32("0.7"), motion.offset_x, motion.offset_y,
                 f32("-2.5"))
    pixels, dirty = draw(current, draw_pose, 1024, 768)
    return pose, blend_hash, fnv(pixels), dirty


def check(path):
    text = open(path, encoding="utf-8").read()
    numbers = lambda name: [int(v, 0) for v in re.findall(
        r"-?(?:0x[0-9a-fA-F]+|\d+)", re.search(name + r"[^{]*\{([^}]*)\}", text).group(1))]
    want_pose = numbers(r"wantPose\[10\]")
    want_dirty = numbers(r"wantDirty")
    want_blend = int(re.search(r"blendHash, (0x[0-9a-f]+)u", text).group(1), 16)
    want_pixels = int(re.search(r"pixelHash, (0x[0-9a-f]+)u", text).group(1), 16)
    pose, blend_hash, pixel_hash, dirty = golden()
    failures = []
    if pose != want_pose:
        failures.append(f"pose: test {[hex(v) for v in want_pose]}, model {[hex(v) for v in pose]}")
    if blend_hash != want_blend:
        failures.append(f"blend: test {want_blend:#010x}, model {blend_hash:#010x}")
    if pixel_hash != want_pixels:
        failures.append(f"pixels: test {want_pixels:#010x}, model {pixel_hash:#010x}")
    if dirty != want_dirty:
        failures.append(f"dirty rectangle: test {want_dirty}, model {dirty}")
    for f in failures:
        print(f)
    if not failures:
        print("motion, blend and drawing: the golden values agree with the exact model")
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(argv[2])
    if len(argv) == 1:
        pose, blend_hash, pixel_hash, dirty = golden()
        print("pose", " ".join(f"{v:#010x}" for v in pose))
        print(f"blend {blend_hash:#010x} pixels {pixel_hash:#010x} dirty {dirty}")
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
