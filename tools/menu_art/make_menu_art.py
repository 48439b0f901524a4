#!/usr/bin/env python3
"""Writes the menus' pictures (white shapes, tinted by the images that show them) into
assets/Resources/UI/: Heart, Circle, Pill (the star the menus share is drawn by
gen_ui_icons.py). Pure Python; 4x4 supersampled edges."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from asset_writer.files import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources", "UI")
SS = 4


def draw(w, h, alpha_at):
    """The picture's pixels: white, its alpha the share of subsamples alpha_at(u, v) puts inside."""
    px = bytearray()
    for y in range(h):
        for x in range(w):
            a = 0
            for sy in range(SS):
                for sx in range(SS):
                    a += alpha_at((x + (sx + 0.5) / SS) / w, (y + (sy + 0.5) / SS) / h)
            px += bytes([255, 255, 255, round(255 * a / (SS * SS))])
    return px


def heart(u, v):
    x, y = (u - 0.5) * 3.0, (0.45 - v) * 3.0
    return 1 if (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0 else 0


def circle(u, v):
    return 1 if (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.25 else 0


def pill(u, v):
    # 2:1 rounded bar
    x, y = u * 2, v
    cx = min(max(x, 0.5), 1.5)
    return 1 if (x - cx) ** 2 + (y - 0.5) ** 2 <= 0.25 else 0


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "Heart.png"), 96, 96, draw(96, 96, heart))
    write_png(os.path.join(OUT, "Circle.png"), 96, 96, draw(96, 96, circle))
    write_png(os.path.join(OUT, "Pill.png"), 192, 96, draw(192, 96, pill))
    return 0


if __name__ == "__main__":
    sys.exit(main())
