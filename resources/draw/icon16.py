#!/usr/bin/env python3
"""Hand-placed 16-pixel application icon.

The scalable drawing blurs at 16 pixels (its outlines fall on half pixels),
so the smallest size is painted pixel by pixel after the same design.
Standard library only, so that redrawing needs no imaging package.
"""
import struct
import sys
import zlib

PALETTE = {
    "k": (0x00, 0x00, 0x00), "c": (0x00, 0xFF, 0xFF), "t": (0x00, 0x80, 0x80),
    "w": (0xFF, 0xFF, 0xFF), "s": (0xC0, 0xC0, 0xC0), "g": (0x80, 0x80, 0x80),
    "n": (0x00, 0x00, 0x80), "r": (0xFF, 0x00, 0x00), "m": (0x80, 0x00, 0x00),
    "y": (0xFF, 0xFF, 0x80), "p": (0xFF, 0x80, 0x80),
}


class Canvas:
    def __init__(self, size):
        self.size = size
        self.cells = [[None] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.cells[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def png(self):
        rows = b""
        for row in self.cells:
            rows += b"\0"
            for cell in row:
                rows += bytes(PALETTE[cell] + (255,)) if cell else b"\0\0\0\0"

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon16():
    c = Canvas(16)
    # board with its shaded right and bottom inner edges
    c.fill(3, 1, 13, 15, "c")
    c.frame(3, 1, 13, 15, "k")
    c.fill(12, 2, 12, 14, "t")
    c.fill(4, 14, 12, 14, "t")
    # sheet and its text lines
    c.fill(5, 4, 10, 12, "w")
    for y in (5, 7, 9, 11):
        c.fill(6, y, 9, y, "n")
    # clip
    c.fill(5, 1, 11, 3, "k")
    c.fill(6, 0, 10, 0, "k")
    c.fill(6, 1, 10, 1, "s")
    c.fill(7, 0, 9, 0, "s")
    c.fill(6, 2, 10, 2, "g")
    # pencil on a 45-degree slant, lead at the bottom left: each row crosses
    # outline, lit side, shaded side, outline
    for y in range(9, 13):
        s = 14 - y
        for dx, colour in enumerate("krmk"):
            c.put(s + dx, y, colour)
    for x, y, colour in ((1, 13, "k"), (2, 13, "y"), (3, 13, "y"), (4, 13, "k"),
                         (0, 14, "k"), (1, 14, "y"), (2, 14, "k"), (0, 15, "k"),
                         (6, 8, "k"), (7, 8, "s"), (8, 8, "s"), (9, 8, "k"),
                         (7, 7, "k"), (8, 7, "p"), (9, 7, "p"), (10, 7, "k"),
                         (8, 6, "k"), (9, 6, "k")):
        c.put(x, y, colour)
    return c


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon16().png())
