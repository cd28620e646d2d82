#!/usr/bin/env bash
# Runs the benchmarks beside their peers and, with --suite, times the test
# suite; writes out/Release/benchmarks.md. Never part of CI's test step.
#
#   build/run_benchmarks.sh [--suite] [--repetitions N] [--filter REGEX]
#
# Every benchmark runs N times (9 by default, the fewest a target is judged
# on), the repetitions of all benchmarks shuffled together, so that ours and
# its peer see the same spells of load; the table takes medians.
set -euo pipefail
cd "$(dirname "$0")/.."

suite=0
repetitions=9
filter=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --suite) suite=1 ;;
    --repetitions) repetitions="$2"; shift ;;
    --filter) filter="$2"; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done

out=out/Release
jobs="${ORBELLE_BUILD_JOBS:-3}"
build/install-build-deps.sh --benchmarks
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target media_benchmarks media_unittests

# The benchmarks read media/test/data; their binary sits deeper in out/ than
# the tests, so the source root is named.
export ORBELLE_SOURCE_ROOT="$PWD"
# Interleaving came with Google Benchmark 1.6; without it ours and its peer
# would run minutes apart.
if ! "$out/bench/media_benchmarks" --help | grep -q benchmark_enable_random_interleaving; then
  echo "the installed Google Benchmark cannot interleave repetitions (1.6 or later needed)" >&2
  exit 1
fi
load_before="before: $(uptime)"
"$out/bench/media_benchmarks" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true --benchmark_format=console \
  --benchmark_out_format=json --benchmark_out="$out/benchmarks.json" \
  ${filter:+--benchmark_filter="$filter"}
load_after="after: $(uptime)"

suite_args=()
if [[ $suite -eq 1 ]]; then
  # One process per test needs CTest to know every test: a separate build
  # tree where the suite is registered through gtest test discovery.
  ctest_dir=out/SuiteCTest
  cmake --preset release -B "$ctest_dir" -DORBELLE_SUITE_CTEST=ON >/dev/null
  cmake --build "$ctest_dir" -j "$jobs" --target media_unittests
  suite_md="$out/suite_timing.md"
  build/suite_timing.py "$out" "$ctest_dir/bench" "$(nproc)" > "$suite_md"
  suite_args=(--suite "$suite_md")
fi

build/benchmark_table.py "$out/benchmarks.json" --peers "$out/bench/benchmark_peers.txt" \
  --load "$load_before" --load "$load_after" "${suite_args[@]}" > "$out/benchmarks.md"
echo "wrote $out/benchmarks.md"
