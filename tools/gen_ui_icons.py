#!/usr/bin/env python3
"""Writes the pictures of the game's interface (white shapes with a dark rim, so they read on
any stage) into assets/Resources/UI:

    python3 tools/gen_ui_icons.py [assets-dir]

  Restart.png  a circular arrow (the restart button)
  Hand.png     a pointing hand (the hint that shows how to play)
  Disc.png     a soft-edged disc (round buttons, confetti, glows)
  Star.png     a five-pointed star (hit particles)
  Burst.png    a comic-book burst (the splash)
  Coil.png     one turn of a steel coil, tiled along the punching arm's spring
  Cart.png     a shopping cart (the shop button)
  Gear.png     a cog wheel (the settings button)

Shapes are signed distance fields sampled 4x4 per pixel, so edges are smooth at any size.
"""
import math
import os
import sys

from asset_writer.files import write_png

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
OUT = os.path.join(ASSETS, "Resources", "UI")


def seg(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - dx * t, py - ay - dy * t) - r


def rbox(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def tri(px, py, a, b, c):
    # signed distance to a triangle (negative inside)
    def edge(p, q):
        ex, ey = q[0] - p[0], q[1] - p[1]
        wx, wy = px - p[0], py - p[1]
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t), ex * wy - ey * wx
    d1, s1 = edge(a, b)
    d2, s2 = edge(b, c)
    d3, s3 = edge(c, a)
    d = min(d1, d2, d3)
    inside = (s1 > 0 and s2 > 0 and s3 > 0) or (s1 < 0 and s2 < 0 and s3 < 0)
    return -d if inside else d


def render(size, sdf, rim, fill=(255, 255, 255), rim_colour=(24, 28, 40)):
    """sdf(x, y) in units of the picture (0..1, y up); rim: width of the dark rim in those units."""
    px = []
    n = 4
    for j in range(size):
        for i in range(size):
            cover_fill = cover_all = 0.0
            for sj in range(n):
                for si in range(n):
                    x = (i + (si + 0.5) / n) / size
                    y = 1 - (j + (sj + 0.5) / n) / size
                    d = sdf(x, y)
                    if d <= 0:
                        cover_fill += 1
                    if d <= rim:
                        cover_all += 1
            a = cover_all / (n * n)
            f = cover_fill / max(cover_all, 1e-9)
            col = [int(round(fill[k] * f + rim_colour[k] * (1 - f))) for k in range(3)]
            px += col + [int(round(255 * a))]
    return px


def restart(x, y):
    # an arc from 60 degrees round to 380, ending in a head that points on round
    cx, cy, r = 0.5, 0.47, 0.29
    d = math.hypot(x - cx, y - cy)
    ring = abs(d - r) - 0.07
    ang = math.degrees(math.atan2(y - cy, x - cx)) % 360
    if 15 < ang < 60:
        ring = max(ring, 0.5)
    a = math.radians(15)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # direction of travel
    nx, ny = math.cos(a), math.sin(a)
    head = tri(x, y, (px + tx * 0.2, py + ty * 0.2), (px + nx * 0.16 - tx * 0.02, py + ny * 0.16 - ty * 0.02),
               (px - nx * 0.16 - tx * 0.02, py - ny * 0.16 - ty * 0.02))
    return min(ring, head)


def hand(x, y):
    palm = rbox(x, y, 0.52, 0.33, 0.2, 0.17, 0.08)
    index = seg(x, y, 0.42, 0.42, 0.42, 0.86, 0.065)
    middle = seg(x, y, 0.54, 0.42, 0.55, 0.56, 0.062)
    ring = seg(x, y, 0.65, 0.4, 0.66, 0.52, 0.058)
    little = seg(x, y, 0.74, 0.37, 0.75, 0.46, 0.05)
    thumb = seg(x, y, 0.36, 0.3, 0.25, 0.44, 0.06)
    cuff = rbox(x, y, 0.53, 0.1, 0.17, 0.06, 0.03)
    return min(palm, index, middle, ring, little, thumb, cuff)


def disc(x, y):
    return math.hypot(x - 0.5, y - 0.5) - 0.46


def star(x, y):
    ang = math.atan2(y - 0.5, x - 0.5)
    r = math.hypot(x - 0.5, y - 0.5)
    k = (math.cos(5 * (ang - math.pi / 2)) + 1) / 2
    return r - (0.24 + 0.22 * k ** 1.5)


def burst(x, y):
    # a comic-book burst: twelve sharp points round a round middle
    ang = math.atan2(y - 0.5, x - 0.5)
    r = math.hypot(x - 0.5, y - 0.5)
    k = abs(((ang / (2 * math.pi) * 12) % 1) - 0.5) * 2  # 1 at a point, 0 between
    return r - (0.3 + 0.17 * k ** 3)


def cart(x, y):
    # a shopping cart: a basket, the handle and frame, two wheels
    basket = min(tri(x, y, (0.3, 0.66), (0.88, 0.66), (0.8, 0.4)), tri(x, y, (0.3, 0.66), (0.8, 0.4), (0.37, 0.4)))
    handle = min(seg(x, y, 0.1, 0.74, 0.24, 0.74, 0.04), seg(x, y, 0.24, 0.74, 0.37, 0.3, 0.04),
                 seg(x, y, 0.37, 0.3, 0.8, 0.3, 0.04))
    wheels = min(math.hypot(x - 0.42, y - 0.17) - 0.07, math.hypot(x - 0.74, y - 0.17) - 0.07)
    return min(basket, handle, wheels)


def gear(x, y):
    # eight square teeth round a ring, with a round hole
    ang = math.atan2(y - 0.5, x - 0.5)
    r = math.hypot(x - 0.5, y - 0.5)
    k = (ang / (2 * math.pi) * 8) % 1  # 0..1 across one tooth and gap
    tooth = 0.45 if abs(k - 0.5) < 0.24 else 0.35
    return max(r - tooth, 0.13 - r)


def soft_disc(size):
    px = []
    for j in range(size):
        for i in range(size):
            d = math.hypot((i + 0.5) / size - 0.5, (j + 0.5) / size - 0.5) / 0.5
            a = max(0.0, min(1.0, (1 - d) * 3))
            px += [255, 255, 255, int(round(255 * a))]
    return px


def coil(w, h):
    # a bright rounded wire with a dark gap between turns, lit from above
    px = []
    for j in range(h):
        v = (j + 0.5) / h  # 0 top .. 1 bottom of one turn
        d = abs(v - 0.5) / 0.5  # 0 on the wire's middle, 1 at the gap
        shade = 0.0 if d > 0.86 else math.sqrt(max(0.0, 1 - (d / 0.86) ** 2))
        hi = 0.25 + 0.75 * shade + (0.25 if 0.25 < v < 0.42 else 0)
        c = [int(min(255, 70 + 170 * hi)), int(min(255, 72 + 172 * hi)), int(min(255, 80 + 175 * hi))]
        for i in range(w):
            px += c + [255]
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "Restart.png"), 128, 128, render(128, restart, 0.035))
    write_png(os.path.join(OUT, "Hand.png"), 192, 192, render(192, hand, 0.03))
    write_png(os.path.join(OUT, "Disc.png"), 64, 64, soft_disc(64))
    write_png(os.path.join(OUT, "Star.png"), 64, 64, render(64, star, 0.0))
    write_png(os.path.join(OUT, "Burst.png"), 256, 256, render(256, burst, 0.02))
    write_png(os.path.join(OUT, "Coil.png"), 8, 32, coil(8, 32))
    write_png(os.path.join(OUT, "Cart.png"), 128, 128, render(128, cart, 0.03))
    write_png(os.path.join(OUT, "Gear.png"), 128, 128, render(128, gear, 0.03))
    print("wrote", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
