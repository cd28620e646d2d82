#!/usr/bin/env python3
"""Times the whole media_unittests suite three ways and prints a markdown
section: the launcher (at each of the JOBS counts), one process per test
under `ctest -j` (at the largest count), and the plain single-process gtest
run. Each way runs RUNS times (default 3), interleaved, and the medians are
reported: the machine may be busy.

Parallel efficiency is the sum of the test times of the launcher's JSON
summary (every attempt, as the children measured them) over wall time x
jobs. The launcher trace gives the time the children spent outside their
tests (start-up, set-up, tear-down), the per-process cost; a child running
one trivial test, timed on its own, gives the start-up cost alone: one that
needs neither FFmpeg nor the Cocoa module, and one that needs FFmpeg.

usage: suite_timing.py RELEASE_DIR CTEST_DIR JOBS[,JOBS...] [RUNS]
"""
import json
import os
import statistics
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
    """The sum of the test times in seconds, the number of results and how
    many of them are 0 ms (times are whole milliseconds, cut down)."""
    with open(summary_path) as f:
        summary = json.load(f)
    total_ms, results_count, zero_count = 0, 0, 0
    for iteration in summary.get("per_iteration_data", []):
        for results in iteration.values():
            for result in results:
                elapsed_ms = result.get("elapsed_time_ms", 0)
                total_ms += elapsed_ms
                results_count += 1
                zero_count += elapsed_ms == 0
    return total_ms / 1000.0, results_count, zero_count


def child_processes(trace_path):
    """The number of children and the sum of their lifetimes in seconds."""
    with open(trace_path) as f:
        events = json.load(f)
    return len(events), sum(event.get("dur", 0) for event in events) / 1e6


# A child of the launcher that runs one trivial test, named exactly as the
# launcher names the tests of a batch; it calls no FFmpeg.
STARTUP_TEST = "TestResultTest.StatusStringsAreFixed"
# A child whose one test needs FFmpeg (its fixture sets FFmpeg up; the body
# only converts time bases), so that it pays for loading FFmpeg.
FFMPEG_STARTUP_TEST = "FFmpegCommonTest.TimeBaseConversions"
# A person's filter by hand, which names no test of the Cocoa module.
BY_HAND_FILTER = "StringPieceTest.*"
STARTUP_RUNS = 30


def child_startup(exe, gtest_filter=STARTUP_TEST):
    """Median wall and CPU time, in ms, of a process running the tests of
    `gtest_filter` in itself."""
    walls, cpus = [], []
    for _ in range(STARTUP_RUNS):
        start = time.monotonic()
        process = subprocess.Popen([exe, "--single-process-tests",
                                    f"--gtest_filter={gtest_filter}"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(process.pid, 0)
        walls.append(time.monotonic() - start)
        cpus.append(usage.ru_utime + usage.ru_stime)
    return 1000 * statistics.median(walls), 1000 * statistics.median(cpus)


def run_launcher(exe, jobs, tmp):
    summary = os.path.join(tmp, "summary.json")
    trace = os.path.join(tmp, "trace.json")
    wall, code = timed([exe, f"--test-launcher-jobs={jobs}",
                        f"--test-launcher-summary-output={summary}",
                        f"--test-launcher-trace={trace}"])
    children, child_seconds = child_processes(trace)
    tests, results, zero = summed_test_seconds(summary)
    return {"wall": wall, "code": code, "tests": tests, "results": results, "zero": zero,
            "children": children, "child_seconds": child_seconds}


def met(ok):
    return "met" if ok else "**missed**"


def main():
    release_dir, ctest_dir = sys.argv[1], sys.argv[2]
    job_counts = [int(jobs) for jobs in sys.argv[3].split(",")]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    ctest_jobs = max(job_counts)
    exe = os.path.join(release_dir, "media_unittests")
    launcher_runs = {jobs: [] for jobs in job_counts}
    single_runs, ctest_runs = [], []
    with tempfile.TemporaryDirectory() as tmp:
        for _ in range(runs):
            for jobs in job_counts:
                launcher_runs[jobs].append(run_launcher(exe, jobs, tmp))
            single_runs.append(timed([exe, "--single-process-tests"]))
            ctest_runs.append(timed(["ctest", "--test-dir", ctest_dir, "-j", str(ctest_jobs)]))

    startup_wall_ms, startup_cpu_ms = child_startup(exe)
    by_hand_wall_ms, by_hand_cpu_ms = child_startup(exe, BY_HAND_FILTER)
    ffmpeg_wall_ms, ffmpeg_cpu_ms = child_startup(exe, FFMPEG_STARTUP_TEST)

    # Per job count, the launcher run of median wall time, whole, so that
    # its numbers agree.
    launchers = {jobs: sorted(found, key=lambda run: run["wall"])[len(found) // 2]
                 for jobs, found in launcher_runs.items()}
    single = statistics.median(wall for wall, _ in single_runs)
    ctest = statistics.median(wall for wall, _ in ctest_runs)
    codes = lambda results: ", ".join(sorted({str(code) for _, code in results}))

    def efficiency(jobs):
        launcher = launchers[jobs]
        return launcher["tests"] / (launcher["wall"] * jobs) if launcher["wall"] else 0

    lines = ["## Test suite", "", f"Median of {runs} runs at each job count."]
    for jobs in job_counts:
        launcher = launchers[jobs]
        outside = launcher["child_seconds"] - launcher["tests"]
        per_child_ms = 1000 * outside / launcher["children"] if launcher["children"] else 0
        lines.append(
            f"{jobs} jobs: sum of the test times reported by the launcher "
            f"{launcher['tests']:.1f} s; {launcher['children']} child processes, "
            f"{outside:.1f} s in them outside their tests ({per_child_ms:.0f} ms each); "
            f"{launcher['zero']} of {launcher['results']} results count as 0 ms.")
    lines += [
        "Test times are whole milliseconds, cut down, so each efficiency below is a "
        "lower bound.", "",
        "| run | wall time | exit code |", "|---|---|---|"]
    for jobs in job_counts:
        lines.append(f"| launcher (`media_unittests`, {jobs} jobs) | "
                     f"{launchers[jobs]['wall']:.2f} s | "
                     f"{codes([(0, run['code']) for run in launcher_runs[jobs]])} |")
    ratio = launchers[ctest_jobs]["wall"] / ctest if ctest else 0
    lines += [
        f"| one process per test (`ctest -j {ctest_jobs}`) | {ctest:.2f} s | "
        f"{codes(ctest_runs)} |",
        f"| single process (`--single-process-tests`) | {single:.2f} s | {codes(single_runs)} |",
        "",
        "| measure | value | target | |", "|---|---|---|---|",
        f"| launcher ÷ ctest wall time, {ctest_jobs} jobs | {ratio:.2f}× | ≤ 0.5× | "
        f"{met(ratio <= 0.5)} |"]
    for jobs in job_counts:
        lines.append(f"| parallel efficiency (test time ÷ (wall × jobs)), {jobs} jobs | "
                     f"{efficiency(jobs):.0%} | ≥ 85% | {met(efficiency(jobs) >= 0.85)} |")
    lines += [
        f"| child start-up, one trivial test, no FFmpeg, no Cocoa (median of {STARTUP_RUNS}; "
        f"CPU time {startup_cpu_ms:.0f} ms) | {startup_wall_ms:.0f} ms | ≤ 25 ms | "
        f"{met(startup_wall_ms <= 25)} |",
        f"| by-hand run of `{BY_HAND_FILTER}`, no FFmpeg, no Cocoa test (median of "
        f"{STARTUP_RUNS}; CPU time {by_hand_cpu_ms:.0f} ms) | {by_hand_wall_ms:.0f} ms | "
        f"≤ 25 ms | {met(by_hand_wall_ms <= 25)} |",
        f"| child start-up, one test that needs FFmpeg, `{FFMPEG_STARTUP_TEST}` (median of "
        f"{STARTUP_RUNS}; CPU time {ffmpeg_cpu_ms:.0f} ms) | {ffmpeg_wall_ms:.0f} ms | "
        f"≤ 70 ms | {met(ffmpeg_wall_ms <= 70)} |",
    ]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
