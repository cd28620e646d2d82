#!/usr/bin/env python3
"""Prints "tests: N passed, M failed" (", K skipped") from the test launcher's
JSON summary, as its last line.

Every iteration counts (a repeated run counts each test once per iteration),
and in each a test counts by the status of its last attempt, so a flake that
passed on a retry counts as passed; such tests are named on a line of their
own just before, which keeps the last line in the plain form CI runners read.
A summary the launcher marked as unreliable or incomplete (an interrupted run,
an early exit, a summary written before the tests ran) counts as at least one
failure, and so does a test with no result.
"""
import json
import sys

# Names listed on the retry line; the count says how many there are.
LISTED_RETRIES = 10


def main(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    passed = failed = skipped = 0
    retried = []
    for iteration in data.get("per_iteration_data", []):
        for name, results in sorted(iteration.items()):
            if not results:
                failed += 1
                continue
            status = results[-1].get("status")
            if status == "SUCCESS":
                passed += 1
                if len(results) > 1:
                    retried.append(name)
            elif status == "SKIPPED":
                skipped += 1
            else:
                failed += 1
    tags = data.get("global_tags", [])
    incomplete = {"UNRELIABLE_RESULTS", "BROKEN_TEST_EARLY_EXIT", "EARLY_SUMMARY"}
    if failed == 0 and incomplete.intersection(tags):
        failed = 1
    if retried:
        names = ", ".join(retried[:LISTED_RETRIES])
        if len(retried) > LISTED_RETRIES:
            names += ", ..."
        print(f"of those passed, {len(retried)} only on a retry: {names}")
    line = f"tests: {passed} passed, {failed} failed"
    if skipped:
        line += f", {skipped} skipped"
    print(line)


if __name__ == "__main__":
    main(sys.argv[1])
