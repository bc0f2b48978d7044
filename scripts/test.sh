#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the check that the install step brings in
# every package the build uses, the unit, rendering and widget tests,
# the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz
# target for a bounded time (FUZZ_SECONDS each, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== build and unit tests"
scripts/build.sh
# Every file the build used must come from a package the install step brings in.
scripts/check-deps.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== core tests with sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEX_CORE_ONLY=ON -DTARVEX_SANITIZE=ON \
  -DTARVEX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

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
