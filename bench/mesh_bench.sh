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

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# run LABEL CMD...: median wall seconds, median CPU seconds (user + system) and median peak
# resident memory of RUNS runs. The machines are shared: CPU time is the steadier figure.
run() {
  local label=$1; shift
  local walls=() cpus=() mems=()
  for _ in $(seq "$runs"); do
    local log
    log=$(mktemp)
    /usr/bin/time -v "$@" >/dev/null 2>"$log" || { echo "$label failed:" >&2; tail -5 "$log" >&2; rm -f "$log"; return 1; }
    walls+=("$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,a,":"); s=0; for(i=1;i<=n;i++) s=s*60+a[i]; print s}' "$log")")
    cpus+=("$(awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} END {print u+s}' "$log")")
    mems+=("$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2/1024}' "$log")")
    rm -f "$log"
  done
  printf '%-26s wall %6.2f s  cpu %6.2f s  peak %5s MiB   (wall runs: %s)\n' "$label" \
    "$(printf '%s\n' "${walls[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)" \
    "$(printf '%s\n' "${mems[@]}" | median)" "${walls[*]}"
}

echo "STL: $(stat -c %s "$dir/sphere.stl") bytes; PLY: $(stat -c %s "$dir/torus.ply") bytes; $runs runs, medians"
"$tarvex" --info "$dir/sphere.stl" | head -c 200; echo
run "tarvex --info sphere.stl" "$tarvex" --info "$dir/sphere.stl"
run "assimp info sphere.stl -r" assimp info "$dir/sphere.stl" -r
run "assimp info sphere.stl" assimp info "$dir/sphere.stl"
"$tarvex" --info "$dir/torus.ply" | head -c 200; echo
run "tarvex --info torus.ply" "$tarvex" --info "$dir/torus.ply"
run "assimp info torus.ply -r" assimp info "$dir/torus.ply" -r
run "assimp info torus.ply" assimp info "$dir/torus.ply"
