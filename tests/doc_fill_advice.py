#!/usr/bin/env python3
"""Checks that the documents give one advice on filling missing values.

Every command line shown in README.md, doc/guide.md and the manual pages
doc/*.1 that runs lem-folds with --impute, or lem-impute with --method,
names the method the documents recommend (mode); the guide's measurements
name the other one in prose only. Exit status 0 when they all do, 1 (each
line shown with its file and number) otherwise, 2 on usage.
"""

import glob
import os
import re
import sys

RECOMMENDED = "mode"
COMMAND = re.compile(r"\blem-(folds|impute)\b.*?(--impute|--method)\s+(\S+)")


def Lines(path):
    """The lines of path, the roff escapes of the manual pages undone."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            yield number, line.replace("\\-", "-")


def Main():
    if len(sys.argv) != 2:
        print("usage: doc_fill_advice.py SOURCE", file=sys.stderr)
        return 2
    source = sys.argv[1]
    paths = [os.path.join(source, "README.md"), os.path.join(source, "doc", "guide.md")]
    paths += sorted(glob.glob(os.path.join(source, "doc", "*.1")))
    wrong = []
    for path in paths:
        for number, line in Lines(path):
            # A command line: a code line of markdown or a line of a roff
            # example, never the synopsis's alternatives "mode|concept".
            stripped = line.strip()
            if stripped.startswith(("lem-", "build/", "../build/")):
                found = COMMAND.search(stripped)
                if found and "|" not in found.group(3) and found.group(3) != RECOMMENDED:
                    wrong.append("%s:%d: %s" % (os.path.relpath(path, source), number, stripped))
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(Main())
