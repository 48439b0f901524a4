#!/usr/bin/env python3
"""Measures how far a character stands out from the stage behind it in a screenshot: the
contrast as WCAG defines it ((L1 + 0.05) / (L2 + 0.05), L the relative luminance) between the
character's pixels and the stage pixels around it.

    tools/figure_contrast.py SHOT.png NAME:X0,Y0,X1,Y1 [NAME:...] [--mask OUT.png]

Each box (pixels, origin top left) holds one character with some stage on every side. The
stage is what the box's border shows: a pixel whose colour is close to some border pixel's
is stage (colours that only a few border pixels show, a particle or a foot, do not count),
the rest is the character. The figure is the ratio of the character's median
luminance to the median of the stage pixels one to four pixels away from it. --mask writes
the boxes with the character in white and its surround in grey, to check what was measured.
"""
import struct
import sys
import zlib

from ui_contrast import luminance, read_png

CLOSE = 0.10  # largest colour distance (RGB in 0..1) at which a pixel counts as stage


def measure(shot, box):
    w, h, bpp, rows = shot
    x0, y0, x1, y1 = box
    px = {(x, y): tuple(c / 255 for c in rows[y][x * bpp:x * bpp + 3]) for y in range(y0, y1) for x in range(x0, x1)}
    border = [px[(x, y)] for (x, y) in px if x in (x0, x1 - 1) or y in (y0, y1 - 1)]
    # one border colour per small cube of colour space (so the test below stays quick), of the
    # cubes that hold at least 1 % of the border: a stray particle or a foot on the border is not stage
    cubes = {}
    for p in border:
        cubes.setdefault(tuple(round(c * 20) for c in p), []).append(p)
    stage_colours = [ps[0] for ps in cubes.values() if len(ps) * 100 >= len(border)]

    def is_stage(p):
        return any(sum((a - b) ** 2 for a, b in zip(p, q)) <= CLOSE * CLOSE for q in stage_colours)

    figure = {q for q, p in px.items() if not is_stage(p)}
    around = set()
    for (x, y) in figure:
        for dy in range(-4, 5):
            for dx in range(-4, 5):
                q = (x + dx, y + dy)
                if q in px and q not in figure:
                    around.add(q)
    if not figure or not around:
        return None, figure, around
    lum = lambda q: luminance(*(round(c * 255) for c in px[q]))
    a = sorted(lum(q) for q in figure)[len(figure) // 2]
    b = sorted(lum(q) for q in around)[len(around) // 2]
    l1, l2 = max(a, b), min(a, b)
    return (l1 + 0.05) / (l2 + 0.05), figure, around


def write_mask(path, shot, marks):
    w, h, bpp, rows = shot
    out = [bytearray(rows[y][x * bpp + c] // 3 for x in range(w) for c in range(3)) for y in range(h)]
    for figure, around in marks:
        for (x, y) in around:
            out[y][x * 3:x * 3 + 3] = b"\x80\x80\x80"
        for (x, y) in figure:
            out[y][x * 3:x * 3 + 3] = b"\xff\xff\xff"
    raw = b"".join(b"\x00" + bytes(r) for r in out)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    mask = None
    if "--mask" in args:
        i = args.index("--mask")
        mask = args[i + 1]
        del args[i:i + 2]
    shot = read_png(args[0])
    marks = []
    for spec in args[1:]:
        name, coords = spec.split(":")
        ratio, figure, around = measure(shot, tuple(int(v) for v in coords.split(",")))
        marks.append((figure, around))
        print("%-12s %s" % (name, "no character found" if ratio is None else "%.2f:1" % ratio))
    if mask:
        write_mask(mask, shot, marks)


if __name__ == "__main__":
    main()
