#!/usr/bin/env bash
# Sets up, builds and runs the tests exactly as CI does. The last line printed
# is "tests: N passed, M failed", taken from the test launcher's JSON summary.
set -uo pipefail
cd "$(dirname "$0")/.."

[[ -n "${SKIP_DEPS:-}" ]] || build/install-build-deps.sh || exit 1
cmake --preset release >/dev/null || exit 1
cmake --build --preset release || exit 1

results=out/Release/test_results.json
rm -f "$results"
# The launcher runs the tests in parallel batches of child processes and
# retries failures; it exits non-zero unless every test finally passed.
out/Release/media_unittests --test-launcher-summary-output="$results"
rc=$?

# Every fuzz target replays its committed corpus: old findings stay fixed.
fuzz_failed=0
for target in out/Release/fuzz/*_fuzzer; do
  [[ -x "$target" ]] || continue
  name=$(basename "$target" _fuzzer)
  [[ -d "fuzz/corpus/$name" ]] || continue
  "$target" "fuzz/corpus/$name" > /dev/null || { echo "fuzz corpus replay failed: $name"; fuzz_failed=1; }
done

line=$(python3 build/summarize_results.py "$results") || {
  echo "tests: 0 passed, 1 failed"
  exit 1
}
echo "$line"
case "$line" in
  *" 0 failed"*) [[ $rc -eq 0 && $fuzz_failed -eq 0 ]] && exit 0 ;;
esac
exit 1
