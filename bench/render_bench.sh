#!/usr/bin/env bash
# Times a whole headless picture, process start to PNG written, of a 2 x 2 (the fixed cost of
# starting, drawing and saving), a 250 x 250 and a 1000 x 1000 value-matrix grid (FormatType 1): `tarvex --render` (default 775 x 560 window,
# contour-coloured surface) against gnuplot (`splot ... with pm3d`, pngcairo) and matplotlib
# (`plot_surface`, Agg, rstride = cstride = 1) on the same files in the same run: RUNS runs
# each (default 3), median wall and CPU time and peak memory (/usr/bin/time -v). Then the
# in-process figures of bench_Render_bench (list building, one frame).
# usage: bench/render_bench.sh [BUILD_DIR]   (default build; needs BUILD_DIR/tarvex)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tarvex=$build/tarvex
[ -x "$tarvex" ] || { echo "no $tarvex; build it first" >&2; exit 1; }
# The Debian python3 (matplotlib comes from Debian's package, not from another Python).
py=/usr/bin/python3
missing=()
command -v gnuplot >/dev/null || missing+=(gnuplot-nox)
"$py" -c "import matplotlib" 2>/dev/null || missing+=(python3-matplotlib)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y -q "${missing[@]}" >/dev/null
fi

dir=${RENDER_BENCH_DIR:-/tmp/tarvex-render-bench}
mkdir -p "$dir"
for n in 2 250 1000; do
  [ -s "$dir/grid$n.csv" ] || python3 bench/render_gen.py "$n" "$dir/grid$n.csv"
  cat >"$dir/grid$n.gp" <<GP
set terminal pngcairo size 775,560
set output '$dir/gnuplot$n.png'
set datafile separator ","
set pm3d
unset surface
splot '$dir/grid$n.csv' skip 3 nonuniform matrix with pm3d notitle
GP
done
runs=${RUNS:-3}

. bench/timing.sh

echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $runs runs, medians"
for n in 2 250 1000; do
  echo "grid $n x $n ($(stat -c %s "$dir/grid$n.csv") bytes)"
  run "tarvex --render $n" "$tarvex" --render "$dir/tarvex$n.png" "$dir/grid$n.csv"
  run "gnuplot pm3d $n" gnuplot "$dir/grid$n.gp"
  run "matplotlib plot_surface $n" "$py" bench/render_surface.py "$dir/grid$n.csv" "$dir/matplotlib$n.png"
done
echo "pictures in $dir"

bench=$build/bench/bench_Render_bench
if [ -x "$bench" ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY "$bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true
fi
