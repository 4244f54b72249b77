#!/usr/bin/env python3
"""Knock out condition values of a table: the tables with '?' of the
study of fills and votes in doc/guide.md.

    python3 bench/knock_out.py TABLE.isf OUT.isf --share 0.1 [--seed 1] [--rows N]

Replaces round(SHARE x condition cells) of the known condition values with
'?', chosen at random with a fixed seed (default 1), so the same command
writes the same table. Decision attributes and (omit) attributes keep their
values. --rows N first keeps N examples chosen at random with the same seed,
in their order, for a smaller table. The declarations and the comments before
them are copied as they are; the examples are written one per line, their
values separated by blanks. Reads tables whose examples section holds rows
only (no include lines); rows may span lines.
"""
import argparse
import random
import sys


def read_table(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == "**EXAMPLES")
    except StopIteration:
        sys.exit(f"knock_out.py: error: {path} has no **EXAMPLES section")
    head = lines[: start + 1]

    # Declarations: "name: ..." (a line ending in "\" continues), "decision: name".
    names, omitted, decisions = [], set(), set()
    in_attributes = False
    pending = ""
    for line in head:
        text = line.split("!", 1)[0]
        if text.strip() == "**ATTRIBUTES":
            in_attributes = True
            continue
        if not in_attributes or text.startswith("**"):
            continue
        if text.rstrip().endswith("\\"):
            pending += text.rstrip()[:-1] + " "
            continue
        text, pending = pending + text, ""
        if ":" not in text:
            continue
        name, rest = (part.strip() for part in text.split(":", 1))
        if name == "decision":
            decisions.add(rest)
        elif name:
            names.append(name)
            if "(omit)" in rest.replace(" ", ""):
                omitted.add(name)

    values = []
    for line in lines[start + 1:]:
        if line.strip() == "**END":
            break
        if line.lstrip().startswith("*"):
            sys.exit(f"knock_out.py: error: {path}: include lines are not supported")
        values += line.split("!", 1)[0].replace(",", " ").split()
    width = len(names)
    if width == 0 or len(values) % width:
        sys.exit(f"knock_out.py: error: {path}: {len(values)} values do not make rows of {width}")
    rows = [values[i:i + width] for i in range(0, len(values), width)]
    return head, names, omitted, decisions, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("table")
    parser.add_argument("out")
    parser.add_argument("--share", type=float, required=True, help="share of condition values to knock out")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rows", type=int, help="keep N examples chosen at random first")
    args = parser.parse_args()
    if not 0 <= args.share <= 1:
        sys.exit("knock_out.py: error: --share must lie between 0 and 1")

    head, names, omitted, decisions, rows = read_table(args.table)
    rng = random.Random(args.seed)
    if args.rows is not None and args.rows < len(rows):
        keep = sorted(rng.sample(range(len(rows)), args.rows))
        rows = [rows[i] for i in keep]

    columns = [j for j, name in enumerate(names) if name not in decisions and name not in omitted]
    cells = [(i, j) for i in range(len(rows)) for j in columns if rows[i][j] != "?"]
    count = round(args.share * len(rows) * len(columns))
    if count > len(cells):
        sys.exit(f"knock_out.py: error: only {len(cells)} known condition values to knock out, not {count}")
    for i, j in rng.sample(cells, count):
        rows[i][j] = "?"

    note = (f"! {count} condition values knocked out with '?' by bench/knock_out.py "
            f"(share {args.share}, seed {args.seed}"
            + (f", {len(rows)} examples chosen" if args.rows is not None else "") + ")")
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(note + "\n")
        for line in head:
            f.write(line + "\n")
        for row in rows:
            f.write(" ".join(row) + "\n")
        f.write("**END\n")


if __name__ == "__main__":
    main()
