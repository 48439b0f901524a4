#!/usr/bin/env python3
"""Measures the contrast of text in a screenshot, as WCAG defines it ((L1 + 0.05) / (L2 + 0.05)
with L the relative luminance), between a label's letters and what surrounds them.

    tools/ui_contrast.py SHOT.png NAME:X0,Y0,X1,Y1 [NAME:...]

Besides the ratio it prints the letters' extent (the smallest box holding them, in the shot's
pixels) and the free margin between it and each side of the box (left, top, right, bottom): give
the label's own box as the game lays it out, and a margin of 0 on a side the label is not
aligned to means its text runs on to the border or past it.

Each box (pixels, origin top left) holds one label. The letters are the box's pixels closest in
luminance to the brightest (light text) or darkest (dark text) end, their surround the pixels
one to three pixels away from a letter that are not letters themselves: the outline where
there is one, else the stage behind. The figure is the ratio of the letters' median luminance
to the surround's median.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "8-bit RGB(A) only"
            bpp = 4 if ctype == 6 else 3
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def luminance(r, g, b):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def measure(shot, box):
    """(ratio, letters' extent (x0, y0, x1, y1), margins (left, top, right, bottom)) or None."""
    w, h, bpp, rows = shot
    # the part of the box inside the picture
    x0, y0, x1, y1 = max(0, box[0]), max(0, box[1]), min(w, box[2]), min(h, box[3])
    if x1 <= x0 or y1 <= y0:
        return None
    lum = {(x, y): luminance(*rows[y][x * bpp:x * bpp + 3]) for y in range(y0, y1) for x in range(x0, x1)}
    values = sorted(lum.values())
    lo, hi = values[len(values) // 50], values[-len(values) // 50 - 1]
    median = values[len(values) // 2]
    light_text = hi - median > median - lo
    edge = hi if light_text else lo
    letters = {p for p, v in lum.items() if abs(v - edge) <= 0.12 * max(hi - lo, 1e-6)}
    around = set()
    for (x, y) in letters:
        for dy in range(-3, 4):
            for dx in range(-3, 4):
                q = (x + dx, y + dy)
                if q in lum and q not in letters and max(abs(dx), abs(dy)) >= 1:
                    around.add(q)
    if not letters or not around:
        return None
    a = sorted(lum[p] for p in letters)[len(letters) // 2]
    b = sorted(lum[p] for p in around)[len(around) // 2]
    l1, l2 = max(a, b), min(a, b)
    xs = [p[0] for p in letters]
    ys = [p[1] for p in letters]
    extent = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
    margins = (extent[0] - x0, extent[1] - y0, x1 - extent[2], y1 - extent[3])
    return (l1 + 0.05) / (l2 + 0.05), extent, margins


def contrast(shot, box):
    r = measure(shot, box)
    return None if r is None else r[0]


def main():
    shot = read_png(sys.argv[1])
    for spec in sys.argv[2:]:
        name, coords = spec.split(":")
        box = tuple(int(v) for v in coords.split(","))
        r = measure(shot, box)
        if r is None:
            print("%-12s no text found" % name)
            continue
        ratio, extent, margins = r
        print("%-12s %6.2f:1  letters %d,%d-%d,%d  margins %d %d %d %d" % (name, ratio, *extent, *margins))


if __name__ == "__main__":
    main()
