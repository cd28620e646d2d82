#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer (clang, ASan+UBSan) and runs each one.
#   build/run_fuzzers.sh [--time SECONDS | --runs N] [name ...]
# Defaults to 60 seconds per target. New inputs go to out/Fuzz/corpus/<name>/
# (the committed seeds in fuzz/corpus/ are only read); crashes are written
# to out/Fuzz/findings/<name>/ and make the script exit non-zero.
set -uo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=60)
names=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --time) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    *) names+=("$1"); shift ;;
  esac
done

build/install-build-deps.sh || exit 1
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz || exit 1

if [[ ${#names[@]} -eq 0 ]]; then
  for f in fuzz/*_fuzzer.cc; do names+=("$(basename "$f" .cc)"); done
fi

# A failed CHECK ends the process with a breakpoint trap: ASan must treat it
# as a crash so that libFuzzer saves the input.
# Whole allocation stacks let the leak suppressions name a call path inside
# a library built without frame pointers.
export ASAN_OPTIONS="handle_sigtrap=1:fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# The leak check knows the same foreign leaks as the suite's runs.
export LSAN_OPTIONS="suppressions=$PWD/build/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

status=0
printf '| target | executions | findings |\n|---|---|---|\n' > out/Fuzz/report.md
for name in "${names[@]}"; do
  short=${name%_fuzzer}
  corpus=out/Fuzz/corpus/$short findings=out/Fuzz/findings/$short
  mkdir -p "$corpus" "$findings"
  seeds=()
  [[ -d fuzz/corpus/$short ]] && seeds=(fuzz/corpus/$short)
  log=out/Fuzz/$short.log
  # A few seconds per input: an input slower than that is a hang to report,
  # not something to wait twenty minutes for. The final stats give the count.
  out/Fuzz/fuzz/"$name" "${limit[@]}" -timeout=5 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" \
    > "$log" 2>&1
  rc=$?
  execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
  [[ -z "$execs" ]] && execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  found=$(find "$findings" -type f | wc -l)
  printf '| %s | %s | %s |\n' "$short" "${execs:-?}" "$found" >> out/Fuzz/report.md
  if [[ $rc -ne 0 || $found -ne 0 ]]; then status=1; tail -30 "$log"; fi
done
cat out/Fuzz/report.md
exit $status
