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
# The window tests of the Cocoa code need a display: a virtual X server.
# By default the server resets whenever its last client leaves, and refuses
# the clients that connect meanwhile: a test process that starts AppKit then
# fails in its set-up. -noreset keeps the server up for the whole run.
display=()
command -v xvfb-run >/dev/null && display=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
# GNUstep keeps the names its servers (pasteboard, distributed notifications)
# and its applications register under in one directory per user, taken from
# TMP (never TMPDIR), whatever the X display. A suite under its own virtual X
# server would use another run's pasteboard server, which lives on that run's
# X server and dies with it. Each suite with a display has a directory of its
# own, so that it starts its own server.
with_display() {
  local session status
  session=$(mktemp -d) || return 1
  TMP="$session" TEMP="$session" "${display[@]}" "$@"
  status=$?
  rm -rf "$session"
  return $status
}
with_display out/Release/media_unittests --test-launcher-summary-output="$results"
rc=$?

# The suites that need audio devices skip above; run them again over the
# simulated standard devices (with real-time I/O threads) so they execute.
sim_results=out/Release/test_results_sim_audio.json
rm -f "$sim_results"
# The switch makes a test that finds no device fail instead of passing
# quietly, so these cannot drift back to not running.
ORBELLE_SIM_AUDIO_DEVICES=standard out/Release/media_unittests \
  --gtest_filter='AudioInputTest.*' --require-audio-hardware-for-testing \
  --test-launcher-summary-output="$sim_results" || rc=1
sim_line=$(python3 build/summarize_results.py "$sim_results") || sim_line="tests: 0 passed, 1 failed"
echo "with simulated audio devices: $sim_line"
case "$sim_line" in
  *" 0 failed"*) ;;
  *) rc=1 ;;
esac

# Every fuzz target replays its committed corpus under ASan and UBSan, so a
# memory error or undefined behaviour fails the run as a CHECK or a crash
# would: old findings stay fixed.
# For both sanitized steps below. Whole allocation stacks, so that the leak
# suppressions can name a call path inside a library built without frame
# pointers.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/build/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fuzz_failed=0
if cmake --preset asan-ubsan >/dev/null && cmake --build --preset asan-ubsan --target fuzzers; then
  for target in out/AsanUbsan/fuzz/*_fuzzer; do
    [[ -x "$target" ]] || continue
    name=$(basename "$target" _fuzzer)
    [[ -d "fuzz/corpus/$name" ]] || continue
    "$target" "fuzz/corpus/$name" > "out/AsanUbsan/fuzz/$name.replay.log" 2>&1 || {
      echo "fuzz corpus replay failed: $name"
      tail -40 "out/AsanUbsan/fuzz/$name.replay.log"
      fuzz_failed=1
    }
  done
else
  echo "fuzz targets failed to build under ASan+UBSan"
  fuzz_failed=1
fi

# The whole suite once more under ASan and UBSan, with no retries: a report
# that comes only some of the time still fails the run. The tree is the one
# the fuzz targets were built in.
asan_results=out/AsanUbsan/test_results.json
rm -f "$asan_results"
if cmake --build --preset asan-ubsan --target media_unittests; then
  # allocator_may_return_null: the allocator shim's tests ask for impossible
  # sizes on purpose and expect a null result, as glibc gives. The whole
  # allocation stacks cost a slow unwind on every allocation, which makes a
  # test up to 30 times slower than in release (a death test's child starts
  # the suite again): each test gets four times the usual 45 s.
  ASAN_OPTIONS="$ASAN_OPTIONS:allocator_may_return_null=1" \
    with_display out/AsanUbsan/media_unittests --test-launcher-retry-limit=0 \
    --test-launcher-timeout=180000 \
    --test-launcher-summary-output="$asan_results" > out/AsanUbsan/test_results.log 2>&1 || rc=1
  asan_line=$(python3 build/summarize_results.py "$asan_results") || asan_line="tests: 0 passed, 1 failed"
else
  echo "media_unittests failed to build under ASan+UBSan"
  asan_line="tests: 0 passed, 1 failed"
fi
echo "under ASan+UBSan: $asan_line"
case "$asan_line" in
  *" 0 failed"*) ;;
  *)
    grep -E '^\[ +(FAILED|TIMEOUT|CRASHED) +\]|ERROR: (Address|Leak)Sanitizer|runtime error:' \
      out/AsanUbsan/test_results.log | head -40
    rc=1
    ;;
esac

line=$(python3 build/summarize_results.py "$results") || {
  echo "tests: 0 passed, 1 failed"
  exit 1
}
echo "$line"
case "$line" in
  *" 0 failed"*) [[ $rc -eq 0 && $fuzz_failed -eq 0 ]] && exit 0 ;;
esac
exit 1
