#!/usr/bin/env bash
# Times the whole `tarvex --info` load of a 1 000 000-facet binary STL and a 1 000 000-vertex,
# 2 000 000-face binary PLY against `assimp info` (default processing and -r raw) on the same
# files in the same run: 3 runs each, median wall time and median peak memory (/usr/bin/time -v).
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

# run LABEL CMD...: prints "LABEL median_seconds median_peak_MiB"
run() {
  local label=$1; shift
  local times=() mems=()
  for _ in $(seq "$runs"); do
    local log
    log=$(mktemp)
    /usr/bin/time -v "$@" >/dev/null 2>"$log" || { echo "$label failed:" >&2; tail -5 "$log" >&2; rm -f "$log"; return 1; }
    times+=("$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,a,":"); s=0; for(i=1;i<=n;i++) s=s*60+a[i]; print s}' "$log")")
    mems+=("$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2/1024}' "$log")")
    rm -f "$log"
  done
  local mt mm
  mt=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  mm=$(printf '%s\n' "${mems[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  printf '%-28s %8.2f s %8s MiB   (runs: %s)\n' "$label" "$mt" "$mm" "${times[*]}"
}

echo "STL: $(stat -c %s "$dir/sphere.stl") bytes; PLY: $(stat -c %s "$dir/torus.ply") bytes; $runs runs, medians"
"$tarvex" --info "$dir/sphere.stl" | head -c 200; echo
run "tarvex --info sphere.stl" "$tarvex" --info "$dir/sphere.stl"
run "assimp info -r sphere.stl" assimp info -r "$dir/sphere.stl"
run "assimp info sphere.stl" assimp info "$dir/sphere.stl"
"$tarvex" --info "$dir/torus.ply" | head -c 200; echo
run "tarvex --info torus.ply" "$tarvex" --info "$dir/torus.ply"
run "assimp info -r torus.ply" assimp info -r "$dir/torus.ply"
run "assimp info torus.ply" assimp info "$dir/torus.ply"
