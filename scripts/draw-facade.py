#!/usr/bin/env python3
"""Draws a facade (a rendered wall with rows of windows and a door) as a photograph taken at an angle:
the facade's rectangle is put in perspective on a sky and ground background. Writes a 24-bit BMP.

    python3 scripts/draw-facade.py OUT.bmp [WIDTH HEIGHT]

Prints the pixel positions (column, row from the top) of the facade's four corners, lower left first,
counter-clockwise: where a user would click the reference points."""
import struct
import sys

FACADE_W, FACADE_H = 12.0, 9.0  # metres


def solve(a, b):
    """Gaussian elimination with partial pivoting for the 8 x 8 homography system."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


def homography(src, dst):
    """The 3 x 3 matrix (h33 = 1) taking the four src points to the four dst points."""
    a, b = [], []
    for (x, y), (u, v) in zip(src, dst):
        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y]); b.append(u)
        a.append([0, 0, 0, x, y, 1, -v * x, -v * y]); b.append(v)
    h = solve(a, b)
    return [h[0:3], h[3:6], h[6:8] + [1.0]]


def facade_colour(x, y):
    """The facade at (x, y) metres from its lower left corner."""
    if y < 0.4:
        return (90, 90, 100)  # plinth
    # Door in the middle of the ground floor.
    if 5.2 <= x <= 6.8 and y < 2.6:
        return (110, 60, 30)
    # Three floors of five windows.
    for floor in range(3):
        y0 = 0.9 + floor * 2.8
        for col in range(5):
            x0 = 0.9 + col * 2.2
            if floor == 0 and col == 2:
                continue
            if x0 <= x <= x0 + 1.2 and y0 <= y <= y0 + 1.7:
                frame = min(x - x0, x0 + 1.2 - x, y - y0, y0 + 1.7 - y) < 0.1
                return (240, 240, 235) if frame else (40, 70, 110)
    if y > FACADE_H - 0.5:
        return (150, 70, 60)  # cornice
    return (215, 190, 150)  # rendered wall


def main():
    out = sys.argv[1]
    width = int(sys.argv[2]) if len(sys.argv) > 2 else 480
    height = int(sys.argv[3]) if len(sys.argv) > 3 else 360
    # Facade corners in the photograph (pixels from the top left): seen from the lower left, the right
    # side farther away.
    corners = [(0.10 * width, 0.90 * height), (0.88 * width, 0.78 * height),
               (0.86 * width, 0.18 * height), (0.08 * width, 0.06 * height)]
    real = [(0, 0), (FACADE_W, 0), (FACADE_W, FACADE_H), (0, FACADE_H)]
    to_facade = homography(corners, real)
    stride = (3 * width + 3) // 4 * 4
    rows = []
    for row in range(height - 1, -1, -1):  # bottom-up
        v = row + 0.5
        line = bytearray()
        for column in range(width):
            u = column + 0.5
            w = to_facade[2][0] * u + to_facade[2][1] * v + 1.0
            x = (to_facade[0][0] * u + to_facade[0][1] * v + to_facade[0][2]) / w
            y = (to_facade[1][0] * u + to_facade[1][1] * v + to_facade[1][2]) / w
            if 0 <= x <= FACADE_W and 0 <= y <= FACADE_H:
                r, g, b = facade_colour(x, y)
            elif v < height * 0.6:
                r, g, b = (170, 200, 235)  # sky
            else:
                r, g, b = (110, 120, 90)  # ground
            line += bytes((b, g, r))
        rows.append(bytes(line) + bytes(stride - len(line)))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(out, "wb") as f:
        f.write(header + info + pixels)
    for u, v in corners:
        print(f"{u:g} {v:g}")


if __name__ == "__main__":
    main()
