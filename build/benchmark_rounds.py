#!/usr/bin/env python3
"""Runs the benchmark rows of build/benchmark_table.py as paired rounds.

A row's two sides run alternately in short rounds, each side in a process of
its own: ours then the peer, the peer then ours in the next round, and so on.
Each round yields one ratio from two runs seconds apart, so a spell of load
falls on both sides of a round; the table judges the median of the rounds'
ratios. Rows of one benchmark (SOLO) run as rounds of that benchmark alone.
A row whose two sides both run on one thread (ONE_THREAD) runs each round on
one CPU, its sides in turn in short runs, each side's fastest run standing
for it.

  benchmark_rounds.py BENCHMARK_BINARY BUILD_DIR OUT_JSON [--rounds N]
                      [--min-time SECONDS] [--filter REGEX]
"""
import argparse
import datetime
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchmark_table  # noqa: E402


def exact_filter(name):
    """A --benchmark_filter matching `name` alone."""
    return "^" + re.sub(r"([.^$|()\[\]{}*+?\\])", r"\\\1", name) + "$"


def run_one(binary, name, min_time, cpu=None):
    """(real time in ns, monotonic midpoint) of one run of benchmark `name`,
    on CPU `cpu` alone when given, or None when the binary has no such
    benchmark or it failed."""
    start = time.monotonic()
    result = subprocess.run(
        [binary, f"--benchmark_filter={exact_filter(name)}", f"--benchmark_min_time={min_time}",
         "--benchmark_format=json"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        preexec_fn=None if cpu is None else lambda: os.sched_setaffinity(0, {cpu}))
    middle = (start + time.monotonic()) / 2
    if result.returncode != 0:
        return None
    for b in json.loads(result.stdout).get("benchmarks", []):
        if b.get("run_type", "iteration") == "iteration" and not b.get("error_occurred"):
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            return b["real_time"] * scale, middle
    return None


def pinned_round(binary, unit, order, cpu, min_time):
    """One round of a one-thread row on `cpu`: the two sides in turn,
    SHORT_RUNS times each for that share of `min_time`; each side's fastest
    run stands for it. Returns (record, names of the benchmarks that failed)."""
    runs = {"ours": [], "peer": []}
    for _ in range(benchmark_table.SHORT_RUNS):
        for side in order:
            got = run_one(binary, unit[side], min_time / benchmark_table.SHORT_RUNS, cpu)
            if got is None:
                return None, [unit[side]]
            runs[side].append(got)
    fastest = {side: min(runs[side]) for side in runs}
    return {"first": order[0], "cpu": cpu,
            **{f"{side}_ns": fastest[side][0] for side in runs},
            **{f"{side}_runs_ns": [t for t, _ in runs[side]] for side in runs},
            "gap_s": abs(fastest["ours"][1] - fastest["peer"][1])}, []


def build_description(build_dir):
    cache = {}
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            m = re.match(r"(\w+):\w+=(.*)", line.strip())
            if m:
                cache[m.group(1)] = m.group(2)
    build_type = cache.get("CMAKE_BUILD_TYPE", "?")
    flags = cache.get(f"CMAKE_CXX_FLAGS_{build_type.upper()}", "?")
    dchecks_off = cache.get("ORBELLE_DCHECKS", "ON").upper() in ("OFF", "0", "FALSE", "NO")
    return {
        "ours": (f"{'shipped' if dchecks_off else 'test'} build ({os.path.basename(build_dir)}: "
                 f"{build_type}, {flags}, DCHECKs {'off' if dchecks_off else 'on'})"),
        "peers": ("Debian's packaged libraries; their benchmark code built here with "
                  f"{flags.replace('-DNDEBUG', '').strip()} -DNDEBUG"),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("build_dir")
    parser.add_argument("out")
    parser.add_argument("--rounds", type=int, default=benchmark_table.MIN_ROUNDS)
    parser.add_argument("--min-time", type=float, default=0.2, help="seconds per side per round")
    parser.add_argument("--filter", help="run only rows whose text or benchmarks match")
    args = parser.parse_args()

    listed = subprocess.run([args.binary, "--benchmark_list_tests"], stdout=subprocess.PIPE,
                            text=True, check=True).stdout.split()
    units = []
    seen = set()
    for what, ours, peer in benchmark_table.paired_units():
        if args.filter and not any(re.search(args.filter, t) for t in (what, ours, peer or "")):
            continue
        if (ours, peer) not in seen:
            seen.add((ours, peer))
            units.append({"ours": ours, "peer": peer, "rounds": []})

    cpus = sorted(os.sched_getaffinity(0))
    start = datetime.datetime.now(datetime.timezone.utc)
    for number, unit in enumerate(units, 1):
        sides = ["ours", "peer"] if unit["peer"] else ["ours"]
        print(f"[{number}/{len(units)}] {unit['ours']}" +
              (f" vs {unit['peer']}" if unit["peer"] else ""), flush=True)
        if any(unit[s] not in listed for s in sides):
            unit["missing"] = [unit[s] for s in sides if unit[s] not in listed]
            continue
        pinned = unit["peer"] and benchmark_table.one_cpu(unit["ours"], unit["peer"])
        if pinned:
            unit["one_cpu"] = True
        for r in range(args.rounds):
            order = sides if r % 2 == 0 else sides[::-1]
            if pinned:
                record, failed = pinned_round(args.binary, unit, order,
                                              cpus[(r * 4) % len(cpus)], args.min_time)
            else:
                got = {s: run_one(args.binary, unit[s], args.min_time) for s in order}
                failed = [unit[s] for s in sides if got[s] is None]
                if not failed:
                    record = {"first": order[0], **{f"{s}_ns": got[s][0] for s in sides}}
                    if unit["peer"]:
                        record["gap_s"] = abs(got["ours"][1] - got["peer"][1])
            if failed:
                unit["failed"] = failed
                break
            unit["rounds"].append(record)

    with open(args.out, "w") as f:
        json.dump({
            "date": start.isoformat(timespec="seconds"),
            "seconds": round((datetime.datetime.now(datetime.timezone.utc) - start)
                             .total_seconds()),
            "num_cpus": os.cpu_count(),
            "min_time_s": args.min_time,
            "build": build_description(args.build_dir),
            "listed": listed,
            "units": units,
        }, f, indent=1)


if __name__ == "__main__":
    main()
