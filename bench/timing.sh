# Timing helpers sourced by the bench scripts. Set `runs` before calling `run`.

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# run LABEL CMD...: median wall seconds, CPU seconds (user + system, all threads) and peak
# resident memory of `runs` runs, from /usr/bin/time -v. The machines are shared: CPU time is
# the steadier figure. Runs without a display, so pictures are drawn off-screen.
run() {
  local label=$1; shift
  local walls=() cpus=() mems=()
  for _ in $(seq "$runs"); do
    local log
    log=$(mktemp)
    env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/time -v "$@" >/dev/null 2>"$log" ||
      { echo "$label failed:" >&2; tail -5 "$log" >&2; rm -f "$log"; return 1; }
    walls+=("$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,a,":"); s=0; for(i=1;i<=n;i++) s=s*60+a[i]; print s}' "$log")")
    cpus+=("$(awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} END {print u+s}' "$log")")
    mems+=("$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2/1024}' "$log")")
    rm -f "$log"
  done
  printf '%-28s wall %6.2f s  cpu %6.2f s  peak %5s MiB   (wall runs: %s)\n' "$label" \
    "$(printf '%s\n' "${walls[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)" \
    "$(printf '%s\n' "${mems[@]}" | median)" "${walls[*]}"
}
