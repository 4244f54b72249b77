#!/usr/bin/env python3
"""Writes a ten-fold cross-validation series from an information system file.

The series in this folder was made from Income.isf of the benchmark tables
(8993 survey examples, 13 list attributes, decision INCOME with 9 classes,
missing values "?", inconsistent): its rows shuffled with seed 2026, the first
300 of them kept, and row i of those put into fold i mod 10 + 1 (30 examples a
fold). It was written with

    python3 make_folds.py /path/to/Income.isf

foldN_test.isf holds fold N, foldN_train.isf the other nine folds (270
examples, in shuffled order); both carry the attribute section of the source
table unchanged. folds.cfg runs lem on the ten training sets.

The reader is simple on purpose: every line of the examples section that is
not blank and does not start with a comment character is one row, and the
first line starting with "**" ends the section. Python 3 standard library only.
"""

import argparse
import os
import random
import sys

CommentCharacters = "!#|"


def read_table(path):
    """Returns (attribute section lines, example rows) of an information system file."""
    with open(path, encoding="utf-8", newline="") as source:
        lines = source.read().splitlines()
    attributes = None
    rows = None
    for line in lines:
        word = line.strip()
        if rows is not None:
            if word.startswith("**"):
                break
            if word and word[0] not in CommentCharacters:
                rows.append(word)
        elif attributes is not None:
            if word.startswith("**EXAMPLES"):
                rows = []
            else:
                attributes.append(line)
        elif word.startswith("**ATTRIBUTES"):
            attributes = [line]
    if attributes is None or rows is None:
        sys.exit("%s: no **ATTRIBUTES or no **EXAMPLES section" % path)
    return attributes, rows


def write_table(path, comments, attributes, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for comment in comments:
            out.write("! %s\n" % comment)
        for line in attributes:
            out.write(line + "\n")
        out.write("**EXAMPLES\n")
        for row in rows:
            out.write(row + "\n")
        out.write("**END\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("table", help="the information system file to split")
    parser.add_argument("--rows", type=int, default=300,
                        help="how many of the shuffled rows to keep (0: all; default 300)")
    parser.add_argument("--folds", type=int, default=10, help="number of folds (default 10)")
    parser.add_argument("--seed", type=int, default=2026, help="seed of the shuffle (default 2026)")
    parser.add_argument("--outdir", default=os.path.dirname(os.path.abspath(__file__)),
                        help="where the fold files go (default: this script's folder)")
    args = parser.parse_args()

    attributes, rows = read_table(args.table)
    total = len(rows)
    random.Random(args.seed).shuffle(rows)
    if args.rows > 0:
        rows = rows[:args.rows]
    if args.folds < 2 or len(rows) < args.folds:
        sys.exit("need at least 2 folds and one row a fold")

    os.makedirs(args.outdir, exist_ok=True)
    name = os.path.basename(args.table)
    origin = "made by make_folds.py from %d of the %d examples of %s (shuffled with seed %d)" % (
        len(rows), total, name, args.seed)
    folds = [[row for i, row in enumerate(rows) if i % args.folds == k] for k in range(args.folds)]
    for k in range(args.folds):
        number = k + 1
        train = [row for i, row in enumerate(rows) if i % args.folds != k]
        write_table(os.path.join(args.outdir, "fold%d_train.isf" % number),
                    ["%s, fold %d of %d: training set, the other folds (%d examples)"
                     % (name, number, args.folds, len(train)), origin],
                    attributes, train)
        write_table(os.path.join(args.outdir, "fold%d_test.isf" % number),
                    ["%s, fold %d of %d: test set (%d examples)" % (name, number, args.folds, len(folds[k])),
                     origin],
                    attributes, folds[k])


if __name__ == "__main__":
    main()
