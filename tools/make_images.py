#!/usr/bin/env python3
"""Draws the project's pictures: the window's logo (data/logo.png, 96 x 60,
clear of the title at x 99 and of the first caption row at y 64) and the
application icon in the sizes a desktop menu uses (NxN.png in the folder
given with --icons; the build makes them).

A map pin in the colours of Spain's flag beside three lines of a list: a place
looked up. Standard library only; every pixel is supersampled for smooth edges.
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

RED = (198, 11, 30)
YELLOW = (255, 196, 0)
INK = (33, 55, 128)  # the title's colour in the window
WHITE = (255, 255, 255)


def png(width, height, rgba_rows):
    """Encodes rows of (r, g, b, a) tuples as an RGBA PNG."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def pin_shape(cx, top, size):
    """A map pin: a circle on top of a point, `size` pixels tall."""
    r = size * 0.34
    cy = top + r + size * 0.02
    tip = top + size

    def colour(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d <= r * 0.45:
            return WHITE
        if d <= r * 0.62:
            return YELLOW
        if d <= r:
            return RED
        # the point: a triangle whose sides are tangent to the circle
        if cy < y <= tip:
            half = r * (tip - y) / (tip - cy) * 0.92
            if abs(dx) <= half:
                return RED
        return None

    return colour


def bars_shape(left, top, width, height):
    """Three rounded lines of a list, the middle one yellow."""
    rows = [(0.0, INK, 1.0), (0.38, YELLOW, 0.8), (0.76, INK, 0.6)]
    thick = height * 0.22

    def colour(x, y):
        for offset, c, length in rows:
            y0 = top + offset * height
            x1 = left + width * length
            if y0 <= y <= y0 + thick:
                rad = thick / 2
                yc = y0 + rad
                if left + rad <= x <= x1 - rad:
                    return c
                for xc in (left + rad, x1 - rad):
                    if math.hypot(x - xc, y - yc) <= rad:
                        return c
        return None

    return colour


def render(width, height, shapes, samples=4):
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    for shape in shapes:
                        c = shape(x, y)
                        if c:
                            acc = [a + b for a, b in zip(acc, c)]
                            hits += 1
                            break
            if hits:
                row.append(tuple(round(a / hits) for a in acc)
                           + (round(255 * hits / samples ** 2),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return png(width, height, rows)


def logo():
    # the bars keep above y 30, clear of the page address at (60, 32)
    return render(96, 60, [pin_shape(26, 3, 55), bars_shape(54, 4, 40, 24)])


def icon(size):
    s = float(size)
    return render(size, size, [pin_shape(s * 0.5, s * 0.04, s * 0.92)])


ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    root = Path(__file__).resolve().parent.parent
    parser.add_argument("--logo", type=Path, default=None,
                        help="where to write the logo (data/logo.png when nothing is asked)")
    parser.add_argument("--icons", type=Path, default=None,
                        help="folder for the icon sizes")
    args = parser.parse_args()
    if args.logo is None and args.icons is None:
        args.logo = root / "data" / "logo.png"
    if args.logo:
        args.logo.write_bytes(logo())
    if args.icons:
        args.icons.mkdir(parents=True, exist_ok=True)
        for size in ICON_SIZES:
            (args.icons / f"{size}x{size}.png").write_bytes(icon(size))


if __name__ == "__main__":
    main()
