#!/usr/bin/env bash
# Times the whole `tarvex --info` load of a 1 000 000-facet binary STL and a 1 000 000-vertex,
# 2 000 000-face binary PLY against `assimp info` (default processing and -r raw) on the same
# files in the same run: 3 runs each, median wall and CPU time and median peak memory
# (/usr/bin/time -v).
# usage: bench/mesh_bench.sh [BUILD_DIR]   (default build; needs BUILD_DIR/tarvex)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tarvex=$build/tarvex
[ -x "$tarvex" ] || { echo "no $tarvex; build it first" >&2; exit 1; }
if ! command -v assimp >/dev/null; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y -q assimp-utils >/dev/null
fi
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

dir=${MESH_BENCH_DIR:-/tmp/tarvex-mesh-bench}
mkdir -p "$dir"
if [ ! -s "$dir/sphere.stl" ] || [ ! -s "$dir/torus.ply" ]; then
  echo "generating inputs in $dir"
  python3 bench/mesh_gen.py "$dir"
fi
runs=${RUNS:-3}

. bench/timing.sh

echo "STL: $(stat -c %s "$dir/sphere.stl") bytes; PLY: $(stat -c %s "$dir/torus.ply") bytes; $runs runs, medians"
"$tarvex" --info "$dir/sphere.stl" | head -c 200; echo
run "tarvex --info sphere.stl" "$tarvex" --info "$dir/sphere.stl"
run "assimp info sphere.stl -r" assimp info "$dir/sphere.stl" -r
run "assimp info sphere.stl" assimp info "$dir/sphere.stl"
"$tarvex" --info "$dir/torus.ply" | head -c 200; echo
run "tarvex --info torus.ply" "$tarvex" --info "$dir/torus.ply"
run "assimp info torus.ply -r" assimp info "$dir/torus.ply" -r
run "assimp info torus.ply" assimp info "$dir/torus.ply"
