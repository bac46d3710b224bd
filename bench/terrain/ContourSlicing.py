#!/usr/bin/env python3
"""The reference of bench/terrain/ContourSlicing.cpp: matplotlib's triangle contouring on the same surfaces.

Run with the system Python (python3-matplotlib): /usr/bin/python3 bench/terrain/ContourSlicing.py
It times the contour generator alone (what the stand-in's slicer does: the lines of every level) and the
whole tricontour call (which builds the drawable collections too), median of seven runs each.
"""
import math
import random
import statistics
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.tri as mtri  # noqa: E402
import numpy as np  # noqa: E402

SIDE = 224


def heights(kind):
    if kind == "noise":
        # Not the C++ generator's numbers, the same distribution.
        rnd = random.Random(7)
        return np.array([100.0 + 20.0 * rnd.random() for _ in range(SIDE * SIDE)])
    z = np.empty(SIDE * SIDE)
    for j in range(SIDE):
        for i in range(SIDE):
            if kind == "hills":
                z[j * SIDE + i] = 100.0 + 10.0 * math.sin(i / 17.0) * math.cos(j / 23.0) + 0.05 * i
            else:
                z[j * SIDE + i] = 100.0 + 0.1 * i
    return z


def grid():
    xs, ys = np.meshgrid(np.arange(SIDE, dtype=float), np.arange(SIDE, dtype=float))
    triangles = []
    for j in range(SIDE - 1):
        for i in range(SIDE - 1):
            a, b, c, d = j * SIDE + i, j * SIDE + i + 1, (j + 1) * SIDE + i + 1, (j + 1) * SIDE + i
            triangles.append((a, b, c))
            triangles.append((a, c, d))
    return mtri.Triangulation(xs.ravel(), ys.ravel(), np.array(triangles))


def median_ms(work, runs=7):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times)


def main():
    tri = grid()
    fig, ax = plt.subplots()
    for kind in ("hills", "plane", "noise"):
        z = heights(kind)
        lo, hi = z.min(), z.max()
        step = (hi - lo) / 51.0
        levels = [lo + step * (k + 1) for k in range(50)]
        generator = mtri.TriContourGenerator if hasattr(mtri, "TriContourGenerator") else None
        cpp = tri.get_cpp_triangulation()
        from matplotlib import _tri  # the generator tricontour itself runs

        gen = _tri.TriContourGenerator(cpp, z)
        core = median_ms(lambda: [gen.create_contour(level) for level in levels])
        full = median_ms(lambda: ax.tricontour(tri, z, levels=levels))
        print(f"{kind:6s} triangles={len(tri.triangles)} generator={core:8.2f} ms tricontour={full:8.2f} ms")
        del generator
    plt.close(fig)


if __name__ == "__main__":
    main()
