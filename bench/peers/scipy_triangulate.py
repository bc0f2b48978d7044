#!/usr/bin/python3
"""Bench-only peer: scipy.spatial.Delaunay on a point file of little-endian doubles
x0 y0 x1 y1 ...; prints the median time of the triangulation alone and the peak memory."""
import resource
import statistics
import sys
import time

import numpy as np
from scipy.spatial import Delaunay

pts = np.fromfile(sys.argv[1], dtype="<f8").reshape(-1, 2)
repeats = max(1, int(sys.argv[2]) if len(sys.argv) > 2 else 1)
times = []
triangles = 0
for _ in range(repeats):
    t0 = time.perf_counter()
    d = Delaunay(pts)
    times.append(time.perf_counter() - t0)
    triangles = len(d.simplices)
    del d
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
print("scipy points=%d triangles=%d median_s=%.4f peak_mib=%.1f"
      % (len(pts), triangles, statistics.median(times), peak))
