#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds and runs every test: the check that the
# install step brings in every package the build uses, the unit, rendering and widget tests, the hostile-input rows
# (bench/hostile_inputs.py: time and memory bounds of the whole program), all tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer (core, drawing and desktop), and each fuzz
# target for a bounded time (FUZZ_SECONDS each, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== formatting"
scripts/check-format.sh

echo "== build and unit tests"
scripts/build.sh
# Every file the build used must come from a package the install step brings in.
scripts/check-deps.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== hostile and huge inputs"
/usr/bin/python3 bench/hostile_inputs.py --tarvex build/tarvex

echo "== all tests with sanitizers"
# The drawing and desktop layers too: text canvases, textures and picture sizes are where
# settings turn into allocations. Leaks inside the system's GL driver, font configuration and Qt
# are theirs, not ours (scripts/lsan.supp).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEX_CORE_ONLY=OFF -DTARVEX_SANITIZE=ON \
  -DTARVEX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
export UBSAN_OPTIONS=print_stacktrace=1
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^Desktop(Test|ClipboardTest|AutoReloadTest|StandInTest)\.'
# The real window under Xvfb: its X GL driver is unloaded before the leak check runs, so its
# allocations cannot be told from ours; addresses and undefined behaviour are still checked.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -R '^Desktop(Test|ClipboardTest|AutoReloadTest|StandInTest)\.'

echo "== fuzz targets"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DTARVEX_CORE_ONLY=ON \
  -DTARVEX_SANITIZE=ON -DTARVEX_FUZZ=ON -DTARVEX_BUILD_TESTS=OFF -DTARVEX_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz
seconds=${FUZZ_SECONDS:-60}
for fuzzer in build-fuzz/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzz)
  work=$(mktemp -d)
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "-- $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=0 -artifact_prefix="$work/" "$work" "${seeds[@]}" >"$work.log" 2>&1; then
    tail -n 60 "$work.log"
    echo "$name found a failing input (above); it is kept in $work" >&2
    exit 1
  fi
  grep -E '^Done' "$work.log" || true
  rm -rf "$work" "$work.log"
done
scripts/check-deps.sh build-asan build-fuzz
echo "All tests passed."
