#!/usr/bin/env python3
"""Draws the hicolor PNG icons from the shapes of qs40283.svg (rounded rectangles, circles),
four by four samples per pixel, with nothing but the standard library. Run it after changing
the picture: python3 make_icons.py"""
import struct
import zlib

SIZE = 256  # the SVG's view box
SHAPES = [  # (kind, geometry, colour), painted in order, as in qs40283.svg
    ("rect", (16, 16, 224, 224, 36), (0x1F, 0x4E, 0x79)),
    ("rect", (40, 64, 72, 128, 10), (0xFF, 0xFF, 0xFF)),
    ("rect", (144, 64, 72, 128, 10), (0xF2, 0xA9, 0x00)),
    ("rect", (112, 100, 32, 16, 0), (0xFF, 0xFF, 0xFF)),
    ("rect", (112, 140, 32, 16, 0), (0xF2, 0xA9, 0x00)),
    ("circle", (76, 96, 12), (0x1F, 0x4E, 0x79)),
    ("circle", (76, 160, 12), (0x1F, 0x4E, 0x79)),
    ("circle", (180, 96, 12), (0x1F, 0x4E, 0x79)),
    ("circle", (180, 160, 12), (0x1F, 0x4E, 0x79)),
]


def inside(kind, g, x, y):
    if kind == "circle":
        cx, cy, r = g
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    left, top, w, h, r = g
    if not (left <= x <= left + w and top <= y <= top + h):
        return False
    cx = min(max(x, left + r), left + w - r)
    cy = min(max(y, top + r), top + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    c = None
    for kind, g, colour in SHAPES:
        if inside(kind, g, x, y):
            c = colour
    return c


def render(size, n=4):
    rows = []
    scale = SIZE / size
    for py in range(size):
        row = bytearray([0])  # filter type none
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) * scale, (py + (sy + 0.5) / n) * scale)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row += bytes([acc[0] // hits, acc[1] // hits, acc[2] // hits, 255 * hits // (n * n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


for size in (16, 24, 32, 48, 64, 128, 256):
    with open(f"qs40283-{size}.png", "wb") as f:
        f.write(png(size, render(size)))

# The Windows icon (installer, shortcuts): the same pictures as PNG entries of one .ico.
entries = [(s, open(f"qs40283-{s}.png", "rb").read()) for s in (16, 32, 48, 256)]
offset = 6 + 16 * len(entries)
head = struct.pack("<HHH", 0, 1, len(entries))
body = b""
for size, data in entries:
    head += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
    body += data
with open("qs40283.ico", "wb") as f:
    f.write(head + body)
