#!/usr/bin/env python3
"""Draws the saver's icon, host/win32/resources/zentrix.ico: one 32 x 32 image in 16 colours,
a tilted ring of grey points on black, brighter on the near side as in the saver.
  python3 tools/make_icon.py host/win32/resources/zentrix.ico"""
import math
import struct
import sys

SIZE = 32
# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128),
    (128, 0, 0), (128, 0, 128), (128, 128, 0), (192, 192, 192),
    (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255),
    (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255),
]
BLACK, DARK, LIGHT, WHITE = 0, 8, 7, 15


def picture():
    pixels = [[BLACK] * SIZE for _ in range(SIZE)]
    # Two rings of points on a sphere of radius 13, turned so that their depth shows.
    points = []
    for ring, tilt in ((0, 0.5), (1, -0.9)):
        for k in range(12):
            a = 2 * math.pi * k / 12 + ring * 0.26
            x, y, z = math.cos(a), math.sin(a), 0.0
            y, z = y * math.cos(tilt), y * math.sin(tilt)
            x, z = x * math.cos(0.4) + z * math.sin(0.4), -x * math.sin(0.4) + z * math.cos(0.4)
            points.append((x, y, z))
    points.sort(key=lambda p: p[2])  # far ones first, near ones drawn over them
    for x, y, z in points:
        colour = WHITE if z > 0.35 else LIGHT if z > -0.35 else DARK
        px, py = int(round(15.5 + 13 * x)), int(round(15.5 + 13 * y))
        for dy in (0, 1):
            for dx in (0, 1):
                if 0 <= px + dx < SIZE and 0 <= py + dy < SIZE:
                    pixels[py + dy][px + dx] = colour
    return pixels


def icon(pixels):
    xor = bytearray()
    for row in reversed(pixels):  # bottom-up rows
        for i in range(0, SIZE, 2):
            xor.append(row[i] << 4 | row[i + 1])
    mask = bytes(SIZE * SIZE // 8)  # every pixel opaque
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(xor) + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(icon(picture()))
