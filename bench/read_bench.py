#!/usr/bin/python3
"""Whole-program load of graph data files against pandas.read_csv and numpy.loadtxt.

Generates FormatType 3 files (x, y, z, v written with %e, CR LF, fixed seed) under /tmp, then
for each size times
`tarvex --info FILE` (process start, read, sort and strip, grid detection, hand-over) and the
two Python readers on the same file, RUNS times each, and prints medians, rows per second,
the ratio to pandas and the peak resident memory (/usr/bin/time -v).

  /usr/bin/python3 bench/read_bench.py [--tarvex build/tarvex] [--rows 1000000,10000000] [--runs 3]
                                       [--order scattered|rows]

--order scattered (default): x and y at random, so the reader sorts every point.
--order rows: a square grid listed row by row (y, then x ascending), as measured grids usually
are; the reader finds it in order and detects the grid.
"""
import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import time

SEED = 20261213


def grid_columns(rows):
    """Largest divisor of rows not above its square root: the grid is columns x rows/columns."""
    c = int(rows ** 0.5)
    while rows % c:
        c -= 1
    return c


def generate(path, rows, order="scattered"):
    if os.path.exists(path) and os.path.getsize(path) > 0:
        return
    rnd = random.Random(SEED + rows)
    side = grid_columns(rows)
    tmp = path + ".part"
    with open(tmp, "w", newline="") as f:
        f.write("FormatType,3\r\nread benchmark\r\nx, y, z, v\r\n")
        chunk = []
        for i in range(rows):
            if order == "rows":
                x = -100.0 + 200.0 * (i % side) / side
                y = -100.0 + 200.0 * (i // side) / (rows // side)
            else:
                x = rnd.uniform(-100.0, 100.0)
                y = rnd.uniform(-100.0, 100.0)
            z = rnd.gauss(0.0, 10.0)
            chunk.append("%e,%e,%e,%e\r\n" % (x, y, z, x * y * 1e-3))
            if len(chunk) == 100000:
                f.write("".join(chunk))
                chunk = []
        f.write("".join(chunk))
    os.replace(tmp, path)


def timed(cmd):
    """Runs cmd under /usr/bin/time -v; returns (wall seconds, peak RSS bytes, stdout, CPU
    seconds user + system)."""
    t0 = time.perf_counter()
    p = subprocess.run(["/usr/bin/time", "-v"] + cmd, capture_output=True, text=True)
    wall = time.perf_counter() - t0
    if p.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), p.stderr[-2000:]))
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr).group(1)) * 1024
    cpu = sum(float(re.search(r"%s time \(seconds\): ([0-9.]+)" % k, p.stderr).group(1)) for k in ("User", "System"))
    return wall, rss, p.stdout, cpu


PY_READ = {
    # In-process read time only (the interpreter and module import are not counted).
    "pandas.read_csv": "import pandas,time,sys;t=time.perf_counter();"
    "d=pandas.read_csv(sys.argv[1],header=None,skiprows=3);print(time.perf_counter()-t,len(d))",
    "numpy.loadtxt": "import numpy,time,sys;t=time.perf_counter();"
    "d=numpy.loadtxt(sys.argv[1],delimiter=',',skiprows=3);print(time.perf_counter()-t,len(d))",
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tarvex", default=os.path.join(os.path.dirname(__file__), "..", "build", "tarvex"))
    ap.add_argument("--rows", default="1000000,10000000")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--skip-numpy-above", type=int, default=10**9)
    ap.add_argument("--order", choices=["scattered", "rows"], default="scattered")
    a = ap.parse_args()
    print("load average at start: %.2f %.2f %.2f" % os.getloadavg())
    for rows in [int(r) for r in a.rows.split(",")]:
        suffix = "" if a.order == "scattered" else "-rows"
        path = "/tmp/tarvex-read-bench-%d%s.csv" % (rows, suffix)
        generate(path, rows, a.order)
        size = os.path.getsize(path)
        # Loaded data: 3 coordinates + 1 value per point, 8 bytes each, and for a full grid one
        # 20-byte quadrilateral per cell.
        data_bytes = rows * 4 * 8
        if a.order == "rows":
            side = grid_columns(rows)
            data_bytes += (side - 1) * (rows // side - 1) * 20
        print("\n%d rows (%s), file %.1f MB, loaded data %.1f MB" % (rows, a.order, size / 1e6, data_bytes / 1e6))
        results = {}
        walls, rsss, cpus = [], [], []
        for _ in range(a.runs):
            w, r, out, c = timed([a.tarvex, "--info", path])
            walls.append(w)
            rsss.append(r)
            cpus.append(c)
        results["tarvex --info"] = (statistics.median(walls), max(rsss))
        tarvex_walls = walls
        for name, code in PY_READ.items():
            if name == "numpy.loadtxt" and rows > a.skip_numpy_above:
                continue
            walls, rsss = [], []
            for _ in range(a.runs):
                _, r, out, _ = timed(["/usr/bin/python3", "-c", code, path])
                walls.append(float(out.split()[0]))
                rsss.append(r)
            results[name] = (statistics.median(walls), max(rsss))
        pandas_rate = rows / results["pandas.read_csv"][0]
        print("%-18s %10s %14s %10s %12s" % ("reader", "median s", "rows/s", "vs pandas", "peak MB"))
        for name, (w, r) in results.items():
            print("%-18s %10.3f %14.0f %9.2fx %12.1f" % (name, w, rows / w, rows / w / pandas_rate, r / 1e6))
        # On a shared machine the wall time waits for a free core; CPU time does not.
        print("tarvex --info wall %s s, CPU (user + system) median %.3f s" %
              (" ".join("%.3f" % w for w in tarvex_walls), statistics.median(cpus)))
        budget = size + 2 * data_bytes
        print("tarvex peak %.1f MB; budget file + 2 x data = %.1f MB" % (results["tarvex --info"][1] / 1e6, budget / 1e6))


if __name__ == "__main__":
    main()
