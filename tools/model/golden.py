#!/usr/bin/env python3
"""Exact float bits of selected figure slots, by emulating the roundings: every
extended step rounded to a 64-bit significand and every stored value to a 24-bit
one, halves to even. sin, cos and sqrt are computed far beyond extended precision
and then rounded, i.e. as a correctly rounded library would. Standard library only.

Prints one line per slot: figure, slot and the three coordinates' bits in hex, in
the form the shape tests use.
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

if __name__ == "__main__":
    for figure, slot, p in CASES:
        print("        {%d, %d, {0x%08xu, 0x%08xu, 0x%08xu}}," % ((figure, slot) + tuple(bits(c) for c in p)))
