#!/usr/bin/env python3
"""Times the whole media_unittests suite three ways and prints a markdown
section: the launcher (all jobs), one process per test under `ctest -j`, and
the plain single-process gtest run.

usage: suite_timing.py RELEASE_DIR CTEST_DIR JOBS
"""
import json
import os
import subprocess
import sys
import tempfile
import time


def timed(cmd, **kwargs):
    start = time.monotonic()
    code = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          **kwargs).returncode
    return time.monotonic() - start, code


def summed_test_seconds(summary_path):
    with open(summary_path) as f:
        summary = json.load(f)
    total_ms = 0
    for iteration in summary.get("per_iteration_data", []):
        for results in iteration.values():
            for result in results:
                total_ms += result.get("elapsed_time_ms", 0)
    return total_ms / 1000.0


def main():
    release_dir, ctest_dir, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    exe = os.path.join(release_dir, "media_unittests")
    with tempfile.TemporaryDirectory() as tmp:
        summary = os.path.join(tmp, "summary.json")
        launcher, launcher_code = timed(
            [exe, f"--test-launcher-jobs={jobs}", f"--test-launcher-summary-output={summary}"])
        test_seconds = summed_test_seconds(summary)
    single, single_code = timed([exe, "--single-process-tests"])
    ctest, ctest_code = timed(["ctest", "--test-dir", ctest_dir, "-j", str(jobs)])

    efficiency = test_seconds / (launcher * jobs) if launcher else 0
    ratio = launcher / ctest if ctest else 0
    lines = [
        "## Test suite", "",
        f"{jobs} jobs; sum of the test times reported by the launcher: {test_seconds:.1f} s.", "",
        "| run | wall time | exit code |", "|---|---|---|",
        f"| launcher (`media_unittests`, {jobs} jobs) | {launcher:.1f} s | {launcher_code} |",
        f"| one process per test (`ctest -j {jobs}`) | {ctest:.1f} s | {ctest_code} |",
        f"| single process (`--single-process-tests`) | {single:.1f} s | {single_code} |", "",
        "| measure | value | target | |", "|---|---|---|---|",
        f"| launcher ÷ ctest wall time | {ratio:.2f}× | ≤ 0.5× | "
        f"{'met' if ratio <= 0.5 else '**missed**'} |",
        f"| parallel efficiency (test time ÷ (wall × jobs)) | {efficiency:.0%} | ≥ 85% | "
        f"{'met' if efficiency >= 0.85 else '**missed**'} |",
    ]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
