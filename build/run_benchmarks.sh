#!/usr/bin/env bash
# Runs the benchmarks beside their peers and, with --suite, times the test
# suite; writes out/Shipped/benchmarks.md. Never part of CI's test step.
#
#   build/run_benchmarks.sh [--suite] [--rounds N] [--filter REGEX]
#   build/run_benchmarks.sh --compare FIRST_JSON SECOND_JSON
#
# Ours is measured in the shipped build (NDEBUG, debug checks off, the
# release optimisation) as users would run it; the tests keep theirs on.
# Every row runs as N paired rounds (9 by default, the fewest a target is
# judged on): its two sides back to back, the order flipped every round, so
# both see the same load; the table takes the median of the rounds' ratios.
# --compare prints how far two earlier runs' rows are apart.
set -euo pipefail
cd "$(dirname "$0")/.."

suite=0
rounds=9
filter=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --suite) suite=1 ;;
    --rounds) rounds="$2"; shift ;;
    --filter) filter="$2"; shift ;;
    --compare) exec build/benchmark_table.py --compare "$2" "$3" ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done

out=out/Shipped
jobs="${ORBELLE_BUILD_JOBS:-3}"
build/install-build-deps.sh --benchmarks
cmake --preset shipped >/dev/null
cmake --build --preset shipped -j "$jobs" --target media_benchmarks

# The benchmarks read media/test/data; their binary sits deeper in out/ than
# the tests, so the source root is named.
export ORBELLE_SOURCE_ROOT="$PWD"
# Each run keeps its rounds under its own name, for --compare later.
results="$out/benchmarks-$(date -u +%Y%m%dT%H%M%SZ).json"
load_before="before: $(uptime)"
build/benchmark_rounds.py "$out/bench/media_benchmarks" "$out" "$results" --rounds "$rounds" \
  ${filter:+--filter "$filter"}
load_after="after: $(uptime)"
cp "$results" "$out/benchmarks.json"

suite_args=()
if [[ $suite -eq 1 ]]; then
  # The suite is timed in the test build. One process per test needs CTest
  # to know every test: a separate build tree where the suite is registered
  # through gtest test discovery.
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target media_unittests
  ctest_dir=out/SuiteCTest
  cmake --preset release -B "$ctest_dir" -DORBELLE_SUITE_CTEST=ON >/dev/null
  cmake --build "$ctest_dir" -j "$jobs" --target media_unittests
  suite_md="$out/suite_timing.md"
  # Efficiency is judged at 5 and at 15 jobs.
  build/suite_timing.py out/Release "$ctest_dir/bench" 5,15 > "$suite_md"
  suite_args=(--suite "$suite_md")
fi

build/benchmark_table.py "$results" --peers "$out/bench/benchmark_peers.txt" \
  --load "$load_before" --load "$load_after" "${suite_args[@]}" > "$out/benchmarks.md"
# Whole files through the playback stack beside ffmpeg and GStreamer, on
# inputs made now and never committed; the shipped build, as above.
cmake --build --preset shipped -j "$jobs" --target play_file
playback_dir=$(mktemp -d)
media/test/data/generate.sh --benchmark-files "$playback_dir"
{ echo; build/playback_benchmark.py "$out/bench/play_file" "$playback_dir" \
    --repetitions "$rounds"; } >> "$out/benchmarks.md"
rm -rf "$playback_dir"
echo "wrote $out/benchmarks.md from $results"
