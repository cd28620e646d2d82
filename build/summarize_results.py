#!/usr/bin/env python3
"""Prints "tests: N passed, M failed" from a test results JSON file."""
import json
import sys


def main(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    passed = failed = skipped = 0
    for suite in data.get("testsuites", []):
        for test in suite.get("testsuite", []):
            if test.get("result") == "SKIPPED" or test.get("status") == "NOTRUN":
                skipped += 1
            elif test.get("failures"):
                failed += 1
            else:
                passed += 1
    line = f"tests: {passed} passed, {failed} failed"
    if skipped:
        line += f", {skipped} skipped"
    print(line)


if __name__ == "__main__":
    main(sys.argv[1])
