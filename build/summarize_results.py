#!/usr/bin/env python3
"""Prints "tests: N passed, M failed" (", K skipped") from the test launcher's
JSON summary.

A test counts by the status of its last attempt in the last iteration, so a
flake that passed on a retry counts as passed. A summary the launcher marked
as unreliable or incomplete (an interrupted run, an early exit, a summary
written before the tests ran) counts as at least one failure, and so does a
test with no result.
"""
import json
import sys


def main(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    passed = failed = skipped = 0
    iterations = data.get("per_iteration_data", [])
    if iterations:
        for results in iterations[-1].values():
            if not results:
                failed += 1
                continue
            status = results[-1].get("status")
            if status == "SUCCESS":
                passed += 1
            elif status == "SKIPPED":
                skipped += 1
            else:
                failed += 1
    tags = data.get("global_tags", [])
    incomplete = {"UNRELIABLE_RESULTS", "BROKEN_TEST_EARLY_EXIT", "EARLY_SUMMARY"}
    if failed == 0 and incomplete.intersection(tags):
        failed = 1
    line = f"tests: {passed} passed, {failed} failed"
    if skipped:
        line += f", {skipped} skipped"
    print(line)


if __name__ == "__main__":
    main(sys.argv[1])
