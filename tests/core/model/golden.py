#!/usr/bin/env python3
"""An exact model of the roundings in Zentrix's figures: every extended step
rounded to a 64-bit significand and every stored value to a 24-bit one, halves to
even; sin, cos and sqrt computed far beyond extended precision and then rounded, as
a correctly rounded library would. Standard library only.

Usage:
  golden.py                print the bits of the selected slots that the shape
                           tests hold, in the tests' table form
  golden.py --check TOOL   compare every coordinate of `TOOL figure N`, for every
                           figure of the tool, with the model exactly (a zero's
                           sign aside); a figure of either alone fails
"""
import decimal
from fractions import Fraction as F
import math
import struct

decimal.getcontext().prec = 80
D = decimal.Decimal


def round_bits(q, bits):
    """q rounded to a binary significand of `bits` bits, halves to even."""
    if q == 0:
        return F(0)
    sign = -1 if q < 0 else 1
    q = abs(q)
    e = math.floor(math.log2(q.numerator) - math.log2(q.denominator))
    # Fix e so that 2^e <= q < 2^(e+1).
    while F(2) ** e > q:
        e -= 1
    while F(2) ** (e + 1) <= q:
        e += 1
    scale = F(2) ** (bits - 1 - e)
    m = q * scale
    n = m.numerator // m.denominator
    rest = m - n
    if rest > F(1, 2) or (rest == F(1, 2) and n % 2 == 1):
        n += 1
    return sign * n / scale


def X(q):  # extended
    return round_bits(F(q), 64)


def S(q):  # single
    return round_bits(F(q), 24)


PI = X(F(D("3.14159265358979323846264338327950288419716939937510582097494459")))
PI5 = X(F(D("0.628318530717958647692528676655900576839433879875021164194988918")))


def dec(q):
    return D(q.numerator) / D(q.denominator)


def sin_exact(q):
    x = dec(q)
    # Reduce by 2*pi in decimal, then a Taylor series.
    twopi = D("6.28318530717958647692528676655900576839433879875021164194988918461563281257")
    x = x - twopi * (x / twopi).to_integral_value(rounding=decimal.ROUND_FLOOR)
    term, total, k = x, x, 1
    while abs(term) > D(10) ** -75:
        term = -term * x * x / ((2 * k) * (2 * k + 1))
        total += term
        k += 1
    return F(total)


def sinl(q):
    return X(sin_exact(q))


def cosl(q):
    return X(sin_exact(q + F(D("1.57079632679489661923132169163975144209858469968755291048747229615390820314"))))


def sqrtl(q):
    return X(F(dec(q).sqrt()))


def bits(v):
    return struct.unpack("<I", struct.pack("<f", float(S(v))))[0]


def axis_loops_199():
    a = S(X(X(X(F(66) / 200) * 3) * PI) * 2)
    h = S(sinl(a * 2))
    return S(cosl(a)), h, S(sinl(a))


def twin_loops(slot):
    i = slot // 2
    a = S(X(X(X(F(i) / 200) * 2) * PI) * 2)
    h = S(sinl(a * 2))
    t = a if slot % 2 == 0 else X(a + PI / 2)
    return S(X(sqrtl(X(1 - h)) * sinl(t))), S(X(sqrtl(X(1 + h)) * cosl(t))), h


def icosahedron(slot):
    if slot == 10:
        return F(0), F(0), S(X(sqrtl(F(5)) / 2))
    k = slot // 2
    a = S(X(X(X(F(k) / 5) * 2) * PI))
    t = a if slot % 2 == 0 else X(a + PI5)
    return S(sinl(t)), S(cosl(t)), F(1, 2) if slot % 2 == 0 else F(-1, 2)


def sphere(first, steps, n, slot):
    i = first + slot // n
    j = slot % n
    t = S(X(X(X(i - F(1, 2)) / steps) * PI))
    z = S(sinl(t))
    rho = sqrtl(X(1 - X(z * z)))
    phi = S(X(X(X(F(j) / n) * PI) * 2))
    return S(X(rho * sinl(phi))), S(X(rho * cosl(phi))), z


def egg(slot):
    i = -10 + slot // 10
    j = slot % 10
    if i <= -4:
        t = S(X(X(X(F(i + 4) / 6) * PI) / 2))
        z = S(X(X(sinl(t) / 2) - F(1, 2)))
    else:
        t = S(X(X(X(F(i + 4) / 14) * PI) / 2))
        z = S(X(X(sinl(t) * F(3, 2)) - F(1, 2)))
    c = S(cosl(t))
    phi = S(X(X(X(F(j) / 10) * PI) * 2))
    return S(X(X(sinl(phi) * c) / F(3, 2))), S(X(X(cosl(phi) * c) / F(3, 2))), z


def centroid(p1, p2, p3):
    out = []
    for a, b, c in zip(p1, p2, p3):
        m = S(X(X(b + c) / 2))
        out.append(S(X(X(X(X(m - a) * 2) / 3) + a)))
    return tuple(out)


def dodecahedron_vertex(k):
    v = [icosahedron(s) for s in range(11)]
    v.append((F(0), F(0), S(X(X(-sqrtl(F(5))) / 2))))
    return centroid(v[k], v[(k + 1) % 10], v[(k + 2) % 10])


def segment(p, q, i, n):
    return tuple(S(X(X(X(X(e - s) * i) / (n + 1)) + s)) for s, e in zip(p, q))


def torus(slot):
    i, j = divmod(slot, 10)
    u = S(X(X(X(X(F(i) / 200) * 10) * 2) * PI))
    v = X(X(X(F(j) / 10) * 2) * PI)
    r33 = X(F(33, 100))
    r = S(X(X(cosl(v) * r33) + 1))
    w = S(X(sinl(v) * r33))
    return S(X(cosl(u) * r)), S(X(sinl(u) * r)), w


def torus_coil(i):
    t = S(X(X(X(F(i) / 200) * 2) * PI))
    s = S(X(t * 16))
    r33 = X(F(33, 100))
    h = S(X(sinl(s) * r33))
    r = S(X(X(cosl(s) * r33) + 1))
    return S(X(cosl(t) * r)), S(X(sinl(t) * r)), h


def die(slot):
    i, k = divmod(slot, 6)
    a = S(X(X(X(F(i) / 16) * 2) * PI))
    c, s = S(X(cosl(a) * F(3, 4))), S(X(sinl(a) * F(3, 4)))
    return [(1, c, s), (-1, c, s), (c, 1, s), (c, -1, s), (c, s, 1), (c, s, -1)][k]


CASES = [
    (0, 199, axis_loops_199()),
    (1, 3, twin_loops(3)),
    (1, 24, twin_loops(24)),
    (6, 3, icosahedron(3)),
    (6, 10, icosahedron(10)),
    (7, 13, sphere(-9, 19, 10, 13)),
    (8, 47, sphere(-4, 10, 20, 47)),
    (9, 63, egg(63)),
    (10, 0, dodecahedron_vertex(0)),
    (12, 24, segment((1, S(F(2, 5)), 1), (S(F(2, 5)), 1, 1), 1, 4)),
    (14, 13, torus(13)),
    (15, 131, torus_coil(131)),
    (16, 7, die(7)),
]



# ---- Whole figures ------------------------------------------------------------

class Cloud:
    def __init__(self):
        self.slots = [(F(0), F(0), F(0))] * 200
        self.count = 0

    def add(self, *p):
        if 0 <= self.count < 200:
            self.slots[self.count] = tuple(S(F(c)) for c in p)
        self.count += 1

    def repeat(self, k):
        if k < 200:
            self.add(*self.slots[k])

    def segment(self, a, b, n):
        for i in range(1, n + 1):
            self.add(*segment(self.slots[a], self.slots[b], i, n))

    def centroid(self, p1, p2, p3):
        self.add(*centroid(p1, p2, p3))


def wrap(m):
    return m - 10 if m > 9 else m


def loops(c, turns, passes, exchanged_too):
    for i in range(passes):
        a = S(X(X(X(F(i) / 200) * turns) * PI) * 2)
        h = S(sinl(a * 2))
        if turns == 3:
            sa, ca = S(sinl(a)), S(cosl(a))
            c.add(sa, ca, h)
            c.add(ca, h, sa)
            c.add(h, sa, ca)
            continue
        lo, hi = sqrtl(X(1 - h)), sqrtl(X(1 + h))
        for rx, ry in ([(lo, hi), (hi, lo)] if exchanged_too else [(lo, hi)]):
            for t in (a, X(a + PI / 2)):
                c.add(X(rx * sinl(t)), X(ry * cosl(t)), h)


def edges(c, vertices, pairs, n):
    for v in vertices:
        c.add(*v)
    for a, b in pairs:
        c.segment(a, b, n)


def ico_vertices():
    v = [icosahedron(s) for s in range(11)]
    v.append((F(0), F(0), S(X(X(-sqrtl(F(5))) / 2))))
    return v


def rings(c, first, last, steps, n):
    for i in range(first, last + 1):
        for j in range(n):
            c.add(*sphere(first, steps, n, (i - first) * n + j))


def build(n):
    c = Cloud()
    b4, b2, a33 = S(F(2, 5)), S(F(1, 5)), S(F(33, 100))
    if n <= 2:
        loops(c, [3, 2, 4][n], [67, 101, 101][n], n == 2)
    elif n == 3:
        edges(c, [(1, 1, 1), (-1, 1, 1), (1, -1, 1), (1, 1, -1), (-1, -1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, -1)],
              [(0, 1), (0, 2), (0, 3), (1, 4), (1, 6), (2, 4), (2, 5), (3, 5), (3, 6), (4, 7), (5, 7), (6, 7)], 16)
    elif n == 4:
        edges(c, [(1, 1, 1), (-1, -1, 1), (1, -1, -1), (-1, 1, -1)] * 2,
              [(0, 1), (1, 2), (2, 3), (0, 2), (0, 3), (1, 3)], 32)
    elif n == 5:
        edges(c, [(0, 0, 1), (1, 0, 0), (0, 1, 0), (-1, 0, 0), (0, -1, 0), (0, 0, -1), (0, 0, 1), (0, 0, -1)],
              [(0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (2, 3), (3, 4), (4, 1), (5, 1), (5, 2), (5, 3), (5, 4)], 16)
    elif n == 6:
        for p in ico_vertices():
            c.add(*p)
        for m in range(10):
            c.segment(m, wrap(m + 1), 6)
            c.segment(m, wrap(m + 2), 6)
            c.segment(m, 10 + m % 2, 6)
        for k in range(8):
            c.repeat(k)
    elif n == 7:
        rings(c, -9, 10, 19, 10)
    elif n == 8:
        rings(c, -4, 5, 10, 20)
    elif n == 9:
        for s_ in range(200):
            c.add(*egg(s_))
    elif n == 10:
        v = ico_vertices()
        for k in range(10):
            c.centroid(v[k], v[wrap(k + 1)], v[wrap(k + 2)])
        for k in range(5):
            c.centroid(v[10], v[2 * k], v[wrap(2 * k + 2)])
            c.centroid(v[11], v[2 * k + 1], v[wrap(2 * k + 3)])
        for k in range(10):
            c.segment(k, wrap(k + 1), 6)
        for k in range(5):
            c.segment(10 + 2 * k, 10 + wrap(2 * k + 2), 6)
            c.segment(11 + 2 * k, 11 + wrap(2 * k + 2), 6)
        for k in range(10):
            c.segment(k, k + 10, 6)
    elif n == 11:
        a = a33
        for p in [(a, a, 1), (1, a, a), (a, 1, a), (1, -a, -a), (a, -1, -a), (a, -a, -1),
                  (-a, -1, a), (-1, -a, a), (-a, -a, 1), (-1, a, -a), (-a, 1, -a), (-a, a, -1)]:
            c.add(*p)
        for i in range(4):
            c.segment(3 * i, 3 * i + 1, 10)
            c.segment(3 * i + 1, 3 * i + 2, 10)
            c.segment(3 * i, 3 * i + 2, 10)
        for x, y in [(0, 8), (1, 3), (2, 10), (4, 6), (7, 9), (5, 11)]:
            c.segment(x, y, 10)
        for k in [0, 1, 3, 4, 6, 7, 9, 10]:
            c.repeat(k)
    elif n == 12:
        b = b4
        for p in [(1, b, 1), (b, 1, 1), (-b, 1, 1), (-1, b, 1), (-1, -b, 1), (-b, -1, 1), (b, -1, 1), (1, -b, 1),
                  (1, 1, b), (1, 1, -b), (b, 1, -1), (-b, 1, -1), (-1, 1, -b), (-1, 1, b), (1, -1, b), (1, -1, -b),
                  (1, -b, -1), (1, b, -1), (-1, b, -1), (-1, -b, -1), (-b, -1, -1), (b, -1, -1), (-1, -1, b),
                  (-1, -1, -b)]:
            c.add(*p)
        for p, q, r in [(0, 1, 8), (2, 3, 13), (4, 5, 22), (6, 7, 14), (11, 12, 18), (19, 23, 20), (15, 16, 21),
                        (9, 17, 10)]:
            c.segment(p, q, 4)
            c.segment(q, r, 4)
            c.segment(r, p, 4)
        for x, y in [(1, 2), (5, 6), (20, 21), (10, 11), (3, 4), (7, 0), (16, 17), (18, 19), (12, 13), (22, 23),
                     (14, 15), (8, 9)]:
            c.segment(x, y, 5)
        for k in range(20):
            c.repeat(k)
    elif n == 13:
        b, s_ = b4, b2
        for p in [(1, b, s_), (-1, b, s_), (-1, -b, s_), (1, -b, s_), (1, b, -s_), (-1, b, -s_), (-1, -b, -s_),
                  (1, -b, -s_), (b, s_, 1), (b, s_, -1), (-b, s_, -1), (-b, s_, 1), (b, -s_, 1), (b, -s_, -1),
                  (-b, -s_, -1), (-b, -s_, 1), (s_, 1, b), (s_, -1, b), (s_, -1, -b), (s_, 1, -b), (-s_, 1, b),
                  (-s_, -1, b), (-s_, -1, -b), (-s_, 1, -b)]:
            c.add(*p)
        for i in range(6):
            c.segment(4 * i, 4 * i + 1, 8)
            c.segment(4 * i + 1, 4 * i + 2, 4)
            c.segment(4 * i + 2, 4 * i + 3, 8)
            c.segment(4 * i + 3, 4 * i, 4)
        for k in range(3):
            for j in range(4):
                c.segment(8 * k + j, 8 * k + 4 + j, 2)
        for k in range(8):
            c.repeat(k)
    elif n == 14:
        for s_ in range(200):
            c.add(*torus(s_))
    elif n == 15:
        for i in range(200):
            c.add(*torus_coil(i))
    elif n == 16:
        for s_ in range(96):
            c.add(*die(s_))
        for i in range(12):
            a = S(X(X(X(F(i) / 12) * 2) * PI))
            k7 = F(7, 8)
            cc, ss = S(X(cosl(a) * k7)), S(X(sinl(a) * k7))
            for p in [(k7, cc, ss), (-k7, cc, ss), (cc, k7, ss), (cc, -k7, ss), (cc, ss, k7), (cc, ss, -k7)]:
                c.add(*p)
        k = S(F(29, 40))
        for sx, sy, sz in [(1, 1, 1), (-1, 1, 1), (1, -1, 1), (1, 1, -1), (-1, -1, 1), (1, -1, -1), (-1, 1, -1),
                           (-1, -1, -1)]:
            c.add(sx * k, sy * k, sz * k)
        q = F(1, 4)
        for p in [(0, 0, 1), (q, 1, q), (-q, 1, -q), (-1, -q, q), (-1, 0, 0), (-1, q, -q),
                  (q, q, -1), (-q, q, -1), (q, -q, -1), (-q, -q, -1),
                  (1, q, q), (1, -q, q), (1, q, -q), (1, -q, -q), (1, 0, 0),
                  (0, -1, b4), (-b2, -1, b2), (-b4, -1, 0), (b4, -1, 0), (b2, -1, -b2), (0, -1, -b4)]:
            c.add(*p)
        for k in range(3):
            c.repeat(k)
    else:
        return None
    return c


def check(tool):
    import subprocess
    from tool import figure_count
    bad = 0
    count = figure_count(tool)
    n = 0
    while n < count or build(n) is not None:
        model = build(n)
        if model is None:
            print(f"figure {n:2d}: the tool has it, the model has none")
            bad += 1
            n += 1
            continue
        lines = subprocess.run([tool, "figure", str(n)], capture_output=True, text=True).stdout.splitlines()
        diffs = []
        for slot, line in enumerate(lines[:200]):
            for axis, (w, m) in enumerate(zip(line.split(), model.slots[slot])):
                # %.9g names a single exactly once read back as a single.
                if struct.unpack("<f", struct.pack("<f", float(w)))[0] != float(m):
                    diffs.append(f"slot {slot} {'xyz'[axis]}: tool {w}, model {float(m)!r}")
        if lines[200:] != [f"count {model.count}"]:
            diffs.append(f"count line {lines[200:]!r}, model count {model.count}")
        print(f"figure {n:2d}: " + ("exact" if not diffs else f"{len(diffs)} differences"))
        for d in diffs[:10]:
            print("   ", d)
        bad += len(diffs)
        n += 1
    print(f"all {count} figures exact" if not bad else "FAILED")
    return 1 if bad else 0


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        sys.exit(check(sys.argv[2]))
    for figure, slot, p in CASES:
        print("        {%d, %d, {0x%08xu, 0x%08xu, 0x%08xu}}," % ((figure, slot) + tuple(bits(c) for c in p)))
