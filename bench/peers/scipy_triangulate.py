#!/usr/bin/python3
"""Bench-only peer: scipy.spatial.Delaunay on a point file of little-endian doubles
x0 y0 x1 y1 ...; prints the median wall and CPU time of the triangulation alone and the peak memory."""
import resource
import statistics
import sys
import time

import numpy as np
from scipy.spatial import Delaunay

pts = np.fromfile(sys.argv[1], dtype="<f8").reshape(-1, 2)
repeats = max(1, int(sys.argv[2]) if len(sys.argv) > 2 else 1)
times = []
cpu = []
triangles = 0
for _ in range(repeats):
    t0 = time.perf_counter()
    c0 = time.process_time()
    d = Delaunay(pts)
    times.append(time.perf_counter() - t0)
    cpu.append(time.process_time() - c0)
    triangles = len(d.simplices)
    del d
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
print("scipy points=%d triangles=%d median_s=%.4f cpu_s=%.4f peak_mib=%.1f"
      % (len(pts), triangles, statistics.median(times), statistics.median(cpu), peak))
