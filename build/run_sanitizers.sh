#!/usr/bin/env bash
# Runs the whole suite under each sanitizer build (ASan+UBSan, TSan).
#   build/run_sanitizers.sh [asan-ubsan] [tsan]
set -uo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[[ ${#presets[@]} -eq 0 ]] && presets=(asan-ubsan tsan)
build/install-build-deps.sh || exit 1
status=0
for preset in "${presets[@]}"; do
  case "$preset" in
    asan-ubsan) dir=out/AsanUbsan ;;
    tsan) dir=out/Tsan ;;
    *) echo "unknown preset $preset"; exit 1 ;;
  esac
  cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" || exit 1
  echo "== $preset"
  # allocator_may_return_null: the allocator shim's tests ask for impossible
  # sizes on purpose and expect a null result, as glibc gives.
  # fast_unwind_on_malloc=0: whole allocation stacks, so that the leak
  # suppressions can name a call path inside a library without frame pointers.
  export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:fast_unwind_on_malloc=0"
  export LSAN_OPTIONS="suppressions=$PWD/build/lsan_suppressions.txt"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export TSAN_OPTIONS="allocator_may_return_null=1:halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/build/tsan_suppressions.txt"
  # Through the launcher: a sanitizer abort ends one batch, not the run. No
  # retries: a report that comes only some of the time is still a report.
  rm -f "$dir/sanitizer_summary.json"
  # Sanitized code, and the slow unwind on every allocation, make a test up
  # to 30 times slower than in release: four times the usual 45 s per test.
  "$dir"/media_unittests --test-launcher-retry-limit=0 --test-launcher-timeout=180000 \
    --test-launcher-summary-output="$dir/sanitizer_summary.json" || status=1
  echo "$preset: $(python3 build/summarize_results.py "$dir/sanitizer_summary.json" 2>/dev/null ||
                   echo "tests: 0 passed, 1 failed")"
done
exit $status
