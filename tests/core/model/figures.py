#!/usr/bin/env python3
"""An independent model of Zentrix's figures, in double precision.

Usage:
  figures.py N               print figure N like `zentrix-tool figure N`
  figures.py --check TOOL    compare `TOOL figure N` for every figure of the tool
                             with the model: every coordinate within 4e-6 and the
                             same count line; a figure of either alone fails

Standard library only. Written from the description of the figures, not from the
C++ code, so the two can check each other.
"""
import math
import subprocess
import sys

from tool import figure_count

SIZE = 200
TOLERANCE = 4e-6


class Cloud:
    """A cloud of 200 slots and the write index that keeps counting past 199."""

    def __init__(self):
        self.slots = [(0.0, 0.0, 0.0)] * SIZE
        self.count = 0

    def add(self, x, y, z):
        if 0 <= self.count < SIZE:
            self.slots[self.count] = (float(x), float(y), float(z))
        self.count += 1

    def repeat(self, index):
        if index < SIZE:
            self.add(*self.slots[index])

    def segment(self, a, b, n):
        for i in range(1, n + 1):
            p, q = self.slots[a], self.slots[b]
            self.add(*(s + (e - s) * i / (n + 1) for s, e in zip(p, q)))

    def centroid(self, p1, p2, p3):
        self.add(*((a + b + c) / 3 for a, b, c in zip(p1, p2, p3)))


def wrap_ten(m):
    while m > 9:
        m -= 10
    return m


PI = math.pi


def axis_loops(c):
    for i in range(67):
        a = 3 * PI * i / 100
        h = math.sin(2 * a)
        s, k = math.sin(a), math.cos(a)
        c.add(s, k, h)
        c.add(k, h, s)
        c.add(h, s, k)


def ellipse_pair(c, a, h, exchanged):
    lo, hi = math.sqrt(1 - h), math.sqrt(1 + h)
    rx, ry = (hi, lo) if exchanged else (lo, hi)
    for t in (a, a + PI / 2):
        c.add(rx * math.sin(t), ry * math.cos(t), h)


def twin_loops(c):
    for i in range(101):
        a = PI * i / 50
        ellipse_pair(c, a, math.sin(2 * a), False)


def quad_loops(c):
    for i in range(101):
        a = PI * i / 25
        h = math.sin(2 * a)
        ellipse_pair(c, a, h, False)
        ellipse_pair(c, a, h, True)


def vertices_and_edges(c, vertices, edges, n):
    for v in vertices:
        c.add(*v)
    for a, b in edges:
        c.segment(a, b, n)


def cube(c):
    v = [(1, 1, 1), (-1, 1, 1), (1, -1, 1), (1, 1, -1),
         (-1, -1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, -1)]
    e = [(0, 1), (0, 2), (0, 3), (1, 4), (1, 6), (2, 4),
         (2, 5), (3, 5), (3, 6), (4, 7), (5, 7), (6, 7)]
    vertices_and_edges(c, v, e, 16)


def tetrahedron(c):
    v = [(1, 1, 1), (-1, -1, 1), (1, -1, -1), (-1, 1, -1)] * 2
    e = [(0, 1), (1, 2), (2, 3), (0, 2), (0, 3), (1, 3)]
    vertices_and_edges(c, v, e, 32)


def octahedron(c):
    v = [(0, 0, 1), (1, 0, 0), (0, 1, 0), (-1, 0, 0),
         (0, -1, 0), (0, 0, -1), (0, 0, 1), (0, 0, -1)]
    e = [(0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (2, 3),
         (3, 4), (4, 1), (5, 1), (5, 2), (5, 3), (5, 4)]
    vertices_and_edges(c, v, e, 16)


def icosahedron_vertices():
    """Vertex m on the unit circle at angle m*pi/5 from +y towards +x, height
    +-0.5 alternating, then the two poles at +-sqrt(5)/2."""
    v = []
    for m in range(10):
        ang = m * PI / 5
        v.append((math.sin(ang), math.cos(ang), 0.5 if m % 2 == 0 else -0.5))
    v.append((0.0, 0.0, math.sqrt(5) / 2))
    v.append((0.0, 0.0, -math.sqrt(5) / 2))
    return v


def icosahedron(c):
    for p in icosahedron_vertices():
        c.add(*p)
    for m in range(10):
        c.segment(m, wrap_ten(m + 1), 6)
        c.segment(m, wrap_ten(m + 2), 6)
        c.segment(m, 10 + m % 2, 6)
    for k in range(8):
        c.repeat(k)


def ring(c, rho, z, n):
    for j in range(n):
        phi = 2 * PI * j / n
        c.add(rho * math.sin(phi), rho * math.cos(phi), z)


def meridian_sphere(c):
    for i in range(-9, 11):
        lat = (i - 0.5) / 19 * PI
        ring(c, math.cos(lat), math.sin(lat), 10)


def parallel_sphere(c):
    for i in range(-4, 6):
        lat = (i - 0.5) / 10 * PI
        ring(c, math.cos(lat), math.sin(lat), 20)


def egg(c):
    for i in range(-10, 10):
        if i <= -4:
            t = (i + 4) / 6 * PI / 2
            z = math.sin(t) * 0.5 - 0.5
        else:
            t = (i + 4) / 14 * PI / 2
            z = math.sin(t) * 1.5 - 0.5
        ring(c, math.cos(t) / 1.5, z, 10)


def dodecahedron(c):
    v = icosahedron_vertices()
    for k in range(10):
        c.centroid(v[k], v[wrap_ten(k + 1)], v[wrap_ten(k + 2)])
    for k in range(5):
        c.centroid(v[10], v[2 * k], v[wrap_ten(2 * k + 2)])
        c.centroid(v[11], v[2 * k + 1], v[wrap_ten(2 * k + 3)])
    for k in range(10):
        c.segment(k, wrap_ten(k + 1), 6)
    for k in range(5):
        c.segment(10 + 2 * k, 10 + wrap_ten(2 * k + 2), 6)
        c.segment(11 + 2 * k, 11 + wrap_ten(2 * k + 2), 6)
    for k in range(10):
        c.segment(k, k + 10, 6)


A33 = 0.3300000131130218505859375   # 0.33 as a single
B40 = 0.4000000059604644775390625   # 0.4 as a single
C20 = 0.20000000298023223876953125  # 0.2 as a single
K725 = 0.72500002384185791015625    # 0.725 as a single


def truncated_tetrahedron(c):
    a = A33
    v = [(a, a, 1), (1, a, a), (a, 1, a),
         (1, -a, -a), (a, -1, -a), (a, -a, -1),
         (-a, -1, a), (-1, -a, a), (-a, -a, 1),
         (-1, a, -a), (-a, 1, -a), (-a, a, -1)]
    for p in v:
        c.add(*p)
    for i in range(4):
        c.segment(3 * i, 3 * i + 1, 10)
        c.segment(3 * i + 1, 3 * i + 2, 10)
        c.segment(3 * i, 3 * i + 2, 10)
    for a_, b_ in [(0, 8), (1, 3), (2, 10), (4, 6), (7, 9), (5, 11)]:
        c.segment(a_, b_, 10)
    for k in [0, 1, 3, 4, 6, 7, 9, 10]:
        c.repeat(k)


def truncated_cube(c):
    b = B40
    v = [(1, b, 1), (b, 1, 1), (-b, 1, 1), (-1, b, 1),
         (-1, -b, 1), (-b, -1, 1), (b, -1, 1), (1, -b, 1),
         (1, 1, b), (1, 1, -b), (b, 1, -1), (-b, 1, -1),
         (-1, 1, -b), (-1, 1, b), (1, -1, b), (1, -1, -b),
         (1, -b, -1), (1, b, -1), (-1, b, -1), (-1, -b, -1),
         (-b, -1, -1), (b, -1, -1), (-1, -1, b), (-1, -1, -b)]
    for p in v:
        c.add(*p)
    for p, q, r in [(0, 1, 8), (2, 3, 13), (4, 5, 22), (6, 7, 14),
                    (11, 12, 18), (19, 23, 20), (15, 16, 21), (9, 17, 10)]:
        c.segment(p, q, 4)
        c.segment(q, r, 4)
        c.segment(r, p, 4)
    for a, b_ in [(1, 2), (5, 6), (20, 21), (10, 11), (3, 4), (7, 0),
                  (16, 17), (18, 19), (12, 13), (22, 23), (14, 15), (8, 9)]:
        c.segment(a, b_, 5)
    for k in range(20):
        c.repeat(k)


def crossed_slabs(c):
    b, s = B40, C20
    boxes = []
    # Long along x, then z, then y; each box as two rims of four corners.
    for sz in (s, -s):
        boxes += [(1, b, sz), (-1, b, sz), (-1, -b, sz), (1, -b, sz)]
    for sy in (s, -s):
        boxes += [(b, sy, 1), (b, sy, -1), (-b, sy, -1), (-b, sy, 1)]
    for sx in (s, -s):
        boxes += [(sx, 1, b), (sx, -1, b), (sx, -1, -b), (sx, 1, -b)]
    for p in boxes:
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


def torus(c):
    for i in range(20):
        u = i * PI / 10
        for j in range(10):
            v = 2 * PI * j / 10
            r = 1 + 0.33 * math.cos(v)
            c.add(r * math.cos(u), r * math.sin(u), 0.33 * math.sin(v))


def torus_coil(c):
    for i in range(200):
        t = 2 * PI * i / 200
        s = 16 * t
        r = 1 + 0.33 * math.cos(s)
        c.add(r * math.cos(t), r * math.sin(t), 0.33 * math.sin(s))


def die(c):
    def six(a, radius, off):
        C, S = radius * math.cos(a), radius * math.sin(a)
        for p in [(off, C, S), (-off, C, S), (C, off, S), (C, -off, S), (C, S, off), (C, S, -off)]:
            c.add(*p)
    for i in range(16):
        six(2 * PI * i / 16, 0.75, 1.0)
    for i in range(12):
        six(2 * PI * i / 12, 0.875, 0.875)
    k = K725
    for sx, sy, sz in [(1, 1, 1), (-1, 1, 1), (1, -1, 1), (1, 1, -1),
                       (-1, -1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, -1)]:
        c.add(sx * k, sy * k, sz * k)
    q, b, s = 0.25, B40, C20
    pips = [(0, 0, 1),
            (q, 1, q), (-q, 1, -q),
            (-1, -q, q), (-1, 0, 0), (-1, q, -q),
            (q, q, -1), (-q, q, -1), (q, -q, -1), (-q, -q, -1),
            (1, q, q), (1, -q, q), (1, q, -q), (1, -q, -q), (1, 0, 0),
            (0, -1, b), (-s, -1, s), (-b, -1, 0), (b, -1, 0), (s, -1, -s), (0, -1, -b)]
    for p in pips:
        c.add(*p)
    for k in range(3):
        c.repeat(k)


FIGURES = [axis_loops, twin_loops, quad_loops, cube, tetrahedron, octahedron,
           icosahedron, meridian_sphere, parallel_sphere, egg, dodecahedron,
           truncated_tetrahedron, truncated_cube, crossed_slabs, torus, torus_coil, die]


def figure(n):
    c = Cloud()
    FIGURES[n](c)
    return c


def check(tool):
    failures = 0
    worst = (0.0, None)
    count = figure_count(tool)
    for n in range(max(count, len(FIGURES))):
        if n >= len(FIGURES):
            print(f"figure {n}: the tool has it, the model has none")
            failures += 1
            continue
        model = figure(n)
        out = subprocess.run([tool, "figure", str(n)], capture_output=True, text=True)
        lines = out.stdout.splitlines()
        if out.returncode != 0 or len(lines) != SIZE + 1:
            print(f"figure {n}: tool failed (exit {out.returncode}, {len(lines)} lines)")
            failures += 1
            continue
        if lines[-1] != f"count {model.count}":
            print(f"figure {n}: '{lines[-1]}', model says 'count {model.count}'")
            failures += 1
        fig_worst = (0.0, None)
        for slot, (line, want) in enumerate(zip(lines, model.slots)):
            got = [float(w) for w in line.split()]
            for axis, (g, m) in enumerate(zip(got, want)):
                d = abs(g - m)
                if d > fig_worst[0]:
                    fig_worst = (d, (slot, "xyz"[axis], g, m))
                if d > TOLERANCE:
                    print(f"figure {n} slot {slot} {'xyz'[axis]}: tool {g!r}, model {m!r}")
                    failures += 1
        print(f"figure {n:2d}: count {model.count}, largest difference {fig_worst[0]:.3g}"
              + (f" (slot {fig_worst[1][0]} {fig_worst[1][1]})" if fig_worst[1] else ""))
        if fig_worst[0] > worst[0]:
            worst = (fig_worst[0], (n,) + fig_worst[1])
    if worst[1]:
        n, slot, axis, g, m = worst[1]
        print(f"largest difference overall: {worst[0]:.3g} in figure {n} slot {slot} {axis}"
              f" (tool {g!r}, model {m!r})")
    print("FAILED" if failures else f"all {count} figures agree")
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(argv[2])
    if len(argv) == 2 and argv[1].isdigit() and int(argv[1]) < len(FIGURES):
        c = figure(int(argv[1]))
        for x, y, z in c.slots:
            print(f"{x:.9g} {y:.9g} {z:.9g}")
        print(f"count {c.count}")
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
