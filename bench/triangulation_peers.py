#!/usr/bin/python3
"""Triangulation against scipy.spatial.Delaunay, delaunator (Node.js) and CGAL's
Delaunay_triangulation_2, on the same points in one run.

For each size, writes uniformly random points (fixed seed) in the unit square, sorted by y then
x as point preparation hands them over, to bench/out/triangulation/, and runs one small program
per tool on that file (bench/peers/). Each program times the triangulation alone, REPEATS times
in one process, and prints the medians of wall and CPU time (the machines are shared: CPU time
is the steadier figure) and its peak resident memory. The peers are installed
on demand: Debian packages with apt-get, delaunator with npm into bench/node_modules (exact
version in bench/package.json). CGAL is only compiled here, never by the project's CMake.

With --load, also times the whole program on a FormatType 102 file of scattered points
(`tarvex --info`: read, sort, strip and thin, triangulate, hand over).

  /usr/bin/python3 bench/triangulation_peers.py [--build build] [--sizes 100000,1000000,4000000]
      [--repeats 3] [--load 1000000]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT = os.path.join(HERE, "out", "triangulation")
SEED = 20261213


def run(cmd, **kw):
    p = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if p.returncode != 0:
        sys.exit("failed: %s\n%s%s" % (" ".join(cmd), p.stdout[-2000:], p.stderr[-2000:]))
    return p.stdout


def installed(package):
    p = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
    return "install ok installed" in p.stdout


def ensure_peers():
    missing = [p for p in ("python3-scipy", "libcgal-dev", "g++") if not installed(p)]
    if not shutil.which("node") or not shutil.which("npm"):
        missing += ["nodejs", "npm"]
    if missing:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        print("installing", " ".join(missing))
        run(sudo + ["apt-get", "update", "-qq"])
        run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends"] + missing,
            env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if not os.path.exists(os.path.join(HERE, "node_modules", "delaunator")):
        run(["npm", "ci", "--no-audit", "--no-fund"], cwd=HERE)


def build(build_dir):
    if not os.path.exists(os.path.join(build_dir, "build.ninja")):
        run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja"])
    run(["cmake", "--build", build_dir, "--target", "tarvex_data", "-j", "2"])
    os.makedirs(OUT, exist_ok=True)
    ours = os.path.join(OUT, "tarvex_triangulate")
    run(["g++", "-O2", "-std=c++20", "-I", os.path.join(ROOT, "src"),
         os.path.join(HERE, "peers", "tarvex_triangulate.cpp"),
         os.path.join(build_dir, "libtarvex_data.a"),
         os.path.join(build_dir, "libtarvex_platform.a"), "-pthread", "-o", ours])
    cgal = os.path.join(OUT, "cgal_triangulate")
    run(["g++", "-O2", "-DNDEBUG", "-std=c++17", os.path.join(HERE, "peers", "cgal_triangulate.cpp"),
         "-lgmp", "-lmpfr", "-o", cgal])
    return ours, cgal


def points_file(n):
    path = os.path.join(OUT, "uniform_%d.bin" % n)
    if not os.path.exists(path):
        code = ("import numpy as np,sys;n=int(sys.argv[1]);"
                "p=np.random.default_rng(%d).random((n,2));"
                "p[np.lexsort((p[:,0],p[:,1]))].astype('<f8').tofile(sys.argv[2])" % SEED)
        run(["/usr/bin/python3", "-c", code, str(n), path + ".part"])
        os.replace(path + ".part", path)
    return path


def parse(line):
    fields = dict(f.split("=") for f in line.split()[1:])
    return (float(fields["median_s"]), float(fields["cpu_s"]), float(fields["peak_mib"]),
            int(fields["triangles"]))


def compare(ours, cgal, sizes, repeats):
    tools = [
        ("tarvex", lambda f, r: [ours, f, str(r)]),
        ("CGAL Delaunay_triangulation_2", lambda f, r: [cgal, f, str(r)]),
        ("delaunator (Node.js)", lambda f, r: ["node", os.path.join(HERE, "peers", "delaunator_triangulate.mjs"), f, str(r)]),
        ("scipy.spatial.Delaunay", lambda f, r: ["/usr/bin/python3", os.path.join(HERE, "peers", "scipy_triangulate.py"), f, str(r)]),
    ]
    for n in sizes:
        f = points_file(n)
        print("\n%d uniformly random points (seed %d), triangulation alone, median of %d" % (n, SEED, repeats))
        results = []
        for name, cmd in tools:
            # scipy needs about a minute for 4 million points: one run is enough there.
            r = 1 if name.startswith("scipy") and n > 1000000 else repeats
            results.append((name,) + parse(run(cmd(f, r)).strip().splitlines()[-1]))
        base_wall, base_cpu, cgal_peak = results[0][1], results[0][2], results[1][3]
        print("%-31s %9s %9s %10s %10s %9s %8s %10s" % ("tool", "wall s", "CPU s", "wall/ours",
                                                        "CPU/ours", "peak MiB", "/CGAL", "triangles"))
        for name, wall, cpu, peak, tris in results:
            print("%-31s %9.3f %9.3f %9.2fx %9.2fx %9.1f %7.2fx %10d" % (
                name, wall, cpu, wall / base_wall, cpu / base_cpu, peak, peak / cgal_peak, tris))


def load_file(n):
    path = os.path.join(OUT, "scattered_102_%d.csv" % n)
    if not os.path.exists(path):
        code = ("import numpy as np,sys;n=int(sys.argv[1]);r=np.random.default_rng(%d);"
                "x=r.uniform(0,1000,n);y=r.uniform(0,1000,n);z=np.sin(x/50)*np.cos(y/70);"
                "f=open(sys.argv[2],'w',newline='');f.write('FormatType,102\\r\\nscattered\\r\\nx, y, z\\r\\n');"
                "np.savetxt(f,np.column_stack((x,y,z)),fmt='%%e',delimiter=',',newline='\\r\\n');f.close()" % SEED)
        run(["/usr/bin/python3", "-c", code, str(n), path + ".part"])
        os.replace(path + ".part", path)
    return path


def whole_load(tarvex, n, repeats):
    path = load_file(n)
    walls, cpus, peaks = [], [], []
    for _ in range(repeats):
        t0 = time.perf_counter()
        p = subprocess.run(["/usr/bin/time", "-v", tarvex, "--info", path], capture_output=True, text=True)
        walls.append(time.perf_counter() - t0)
        if p.returncode != 0:
            sys.exit("tarvex --info failed:\n" + p.stderr[-2000:])
        cpus.append(sum(float(re.search(r"%s time \(seconds\): ([\d.]+)" % k, p.stderr).group(1))
                        for k in ("User", "System")))
        peaks.append(int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr).group(1)) / 1024)
        count = re.search(r'"ElementCount": (\d+)', p.stdout)
    print("\ntarvex --info on a FormatType 102 file of %d scattered points (%.1f MB): median %.3f s wall, "
          "%.3f s CPU (user + sys), peak %.1f MiB, %s triangles" % (
              n, os.path.getsize(path) / 1e6, statistics.median(walls), statistics.median(cpus),
              max(peaks), count.group(1) if count else "?"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--sizes", default="100000,1000000,4000000")
    ap.add_argument("--repeats", type=int, default=3)
    ap.add_argument("--load", type=int, default=1000000, help="points in the whole-load file; 0 skips it")
    a = ap.parse_args()
    ensure_peers()
    ours, cgal = build(a.build)
    compare(ours, cgal, [int(s) for s in a.sizes.split(",") if s], a.repeats)
    tarvex = os.path.join(a.build, "tarvex")
    if a.load > 0:
        if not os.path.exists(tarvex):
            run(["cmake", "--build", a.build, "--target", "tarvex", "-j", "2"])
        whole_load(tarvex, a.load, a.repeats)


if __name__ == "__main__":
    main()
