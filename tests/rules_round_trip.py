#!/usr/bin/env python3
"""Round trip of lem-rules: every rule file of the test fixtures, and those
lem writes for every configuration of examples/, is listed by lem-rules as
CSV and as JSON; both must hold exactly what the rule file says, as this
script reads the rule file on its own."""

import argparse
import csv
import io
import json
import math
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

RULE_LINE = re.compile(r"^rule (\d+)\. (.*) => (.*); \[(\d+), (\d+), ([0-9.]+)%, ([0-9.]+)%\]\[(.*)\]$")
PAIR = re.compile(r"^\((\S+) = (\S+)\)$")
NUMBER = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$")


def is_rule_file(path):
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8", "surrogateescape").split("\n")
    return len(lines) > 6 and lines[0].startswith("!\t") and lines[5].startswith("!\tclasses = {")


def interval(value):
    """The bounds of an interval name, None for an open end; None for any other value."""
    if ".." not in value:
        return None
    low, high = value.split("..", 1)
    if (low and not NUMBER.match(low)) or (high and not NUMBER.match(high)):
        return None
    return (float(low) if low else None, float(high) if high else None)


def read_rule_file(path):
    """What the rule file says: its header and its rules."""
    text = pathlib.Path(path).read_bytes().decode("utf-8")
    lines = text.split("\n")
    header = {"title": lines[0][2:], "input": lines[1][2:]}
    header["objects"] = int(lines[2][len("!\tobjects = "):])
    header["attributes"] = int(lines[3][len("!\tattributes = "):])
    header["decision"] = lines[4][len("!\tdecision = "):]
    listed = lines[5][len("!\tclasses = {"):-1]
    header["classes"] = listed.split(", ") if listed else []
    at = 6
    notes = []
    while lines[at] != "!":
        notes.append(lines[at][2:])
        at += 1
    header["notes"] = notes
    header["approximate_section"] = False
    rules = []
    at += 1
    while lines[at] != "**END":
        if lines[at] == "! Approximate rules":
            header["approximate_section"] = True
            at += 1
            continue
        match = RULE_LINE.match(lines[at])
        assert match, f"{path}: cannot read {lines[at]!r}"
        number, conditions, decisions, n, m, p, q, counts = match.groups()
        pairs = [PAIR.match(part).groups() for part in conditions.split(" & ")] if conditions else []
        classes = [PAIR.match(part).group(2) for part in decisions.split(" OR ")] if decisions else []
        rules.append({
            "number": int(number),
            "kind": "approximate" if header["approximate_section"] else "exact",
            "conditions": pairs,
            "condition_text": conditions,
            "decisions": classes,
            "n": int(n), "m": int(m), "p": float(p), "q": float(q),
            "counts": [int(c) for c in counts.split(", ")] if counts else [],
        })
        at += 2
    return header, rules


def check_json(path, document, header, rules):
    problems = []
    expected_keys = ["title", "input", "objects", "attributes", "decision", "classes", "notes",
                     "approximate_section", "rules"]
    if list(document) != expected_keys:
        problems.append(f"top-level keys {list(document)}")
    for key, value in header.items():
        if document.get(key) != value:
            problems.append(f"{key}: {document.get(key)!r} != {value!r}")
    if len(document["rules"]) != len(rules):
        return problems + [f"{len(document['rules'])} rules, the file has {len(rules)}"]
    for listed, rule in zip(document["rules"], rules):
        where = f"rule {rule['number']}"
        conditions = []
        for attribute, value in rule["conditions"]:
            entry = {"attribute": attribute, "value": value}
            bounds = interval(value)
            if bounds:
                entry["lower"], entry["upper"] = bounds
            conditions.append(entry)
        wanted = {"number": rule["number"], "kind": rule["kind"], "conditions": conditions,
                  "decisions": rule["decisions"], "n": rule["n"], "m": rule["m"], "p": rule["p"],
                  "q": rule["q"], "counts": rule["counts"]}
        if listed != wanted:
            problems.append(f"{where}: {listed!r} != {wanted!r}")
    return problems


def check_csv(path, text, header, rules):
    rows = list(csv.reader(io.StringIO(text, newline="")))
    problems = []
    widest = max([len(rule["conditions"]) for rule in rules] + [0])
    names = ["number", "kind", "conditions", "decisions", "n", "m", "p", "q"]
    names += ["count:" + name for name in header["classes"]]
    for c in range(1, widest + 1):
        names += [f"attribute_{c}", f"value_{c}", f"lower_{c}", f"upper_{c}"]
    if rows[0] != names:
        problems.append(f"header row {rows[0]}")
    if len(rows) - 1 != len(rules):
        return problems + [f"{len(rows) - 1} rows, the file has {len(rules)} rules"]
    bound = lambda b, open_end: open_end if b is None else b
    for row, rule in zip(rows[1:], rules):
        where = f"rule {rule['number']}"
        if len(row) != len(names):
            problems.append(f"{where}: {len(row)} fields")
            continue
        fields = dict(zip(names, row))
        simple = [("number", str(rule["number"])), ("kind", rule["kind"]),
                  ("conditions", rule["condition_text"]), ("decisions", " OR ".join(rule["decisions"])),
                  ("n", str(rule["n"])), ("m", str(rule["m"]))]
        for key, value in simple:
            if fields[key] != value:
                problems.append(f"{where}: {key} {fields[key]!r} != {value!r}")
        for key in ("p", "q"):
            if float(fields[key]) != rule[key]:
                problems.append(f"{where}: {key} {fields[key]!r} != {rule[key]!r}")
        counts = [int(row[8 + k]) for k in range(len(header["classes"]))]
        if counts != rule["counts"]:
            problems.append(f"{where}: counts {counts} != {rule['counts']}")
        for c in range(widest):
            got = row[8 + len(header["classes"]) + 4 * c:][:4]
            if c >= len(rule["conditions"]):
                wanted_ok = got == ["", "", "", ""]
            else:
                attribute, value = rule["conditions"][c]
                bounds = interval(value)
                wanted_ok = got[:2] == [attribute, value] and (
                    got[2:] == ["", ""] if bounds is None else
                    [float(got[2]), float(got[3])] == [bound(bounds[0], -math.inf), bound(bounds[1], math.inf)])
            if not wanted_ok:
                problems.append(f"{where}: condition {c + 1} {got!r}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--lem-rules", required=True)
    parser.add_argument("--lem", required=True)
    parser.add_argument("--source", required=True, help="the checkout")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    files = sorted(p for p in (source / "tests" / "fixtures").rglob("*.isf") if is_rule_file(p))
    with tempfile.TemporaryDirectory() as temporary:
        examples = pathlib.Path(temporary) / "examples"
        shutil.copytree(source / "examples", examples)
        before = set(examples.iterdir())
        for config in sorted(examples.glob("*.cfg")):
            subprocess.run([args.lem, "-q", config.name], cwd=examples, check=True, stdout=subprocess.DEVNULL)
        files += sorted(p for p in set(examples.iterdir()) - before if p.suffix == ".isf" and is_rule_file(p))
        failures = 0
        rules_seen = 0
        for path in files:
            header, rules = read_rule_file(path)
            rules_seen += len(rules)
            as_json = subprocess.run([args.lem_rules, "--format", "json", str(path)], check=True,
                                     capture_output=True).stdout.decode("utf-8")
            as_csv = subprocess.run([args.lem_rules, str(path)], check=True,
                                    capture_output=True).stdout.decode("utf-8")
            problems = check_json(path, json.loads(as_json), header, rules)
            problems += check_csv(path, as_csv, header, rules)
            for problem in problems[:10]:
                print(f"{path}: {problem}")
            failures += bool(problems)
        print(f"{len(files)} rule files, {rules_seen} rules, {failures} with differences")
        if len(files) < 15:
            print("too few rule files found")
            return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
