#!/usr/bin/env python3
"""Writes an N x N value-matrix graph data file (FormatType 1) of a smooth hill with ripples:
x along the first row, y down the first column, z in the cells.
usage: render_gen.py N OUT.csv"""
import math
import sys


def main():
    n = int(sys.argv[1])
    out = sys.argv[2]
    xs = [-3.0 + 6.0 * i / (n - 1) for i in range(n)]
    with open(out, "w", newline="") as f:
        f.write("FormatType,1\r\nHill with ripples\r\nx along the first row, y down the first column\r\n")
        f.write("," + ",".join("%e" % x for x in xs) + "\r\n")
        for y in xs:
            row = ["%e" % y]
            for x in xs:
                r = math.hypot(x, y)
                row.append("%e" % (math.exp(-0.3 * r * r) + 0.15 * math.sin(3 * x) * math.cos(2 * y)))
            f.write(",".join(row) + "\r\n")


if __name__ == "__main__":
    main()
