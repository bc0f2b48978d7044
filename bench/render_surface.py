#!/usr/bin/env python3
"""Draws a value-matrix graph data file (FormatType 1, as written by render_gen.py) as a
surface with matplotlib's plot_surface at full resolution (rstride = cstride = 1) on the Agg
backend and saves a 775 x 560 PNG.
usage: render_surface.py DATA.csv OUT.png"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402


def main():
    data, out = sys.argv[1], sys.argv[2]
    with open(data) as f:
        for _ in range(3):
            f.readline()
        xs = np.array(f.readline().split(",")[1:], dtype=float)
        rows = np.loadtxt(f, delimiter=",")
    ys, zs = rows[:, 0], rows[:, 1:]
    x, y = np.meshgrid(xs, ys)
    fig = plt.figure(figsize=(7.75, 5.6), dpi=100)
    ax = fig.add_subplot(projection="3d")
    ax.plot_surface(x, y, zs, rstride=1, cstride=1, cmap="jet", linewidth=0, antialiased=False)
    fig.savefig(out)


if __name__ == "__main__":
    main()
