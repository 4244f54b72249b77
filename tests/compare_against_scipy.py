#!/usr/bin/env python3
"""Checks the paired tests of lem-classify --compare against SciPy.

Makes two real series of examples/glass.isf on the same ten folds (seed 1),
one with entropy cuts per fold and one with intervals chosen by lem, scores
each with lem-classify --json, and compares them with --compare, once from
the two configurations and once from a configuration and a JSON report. The
printed t, df and p of the corrected resampled t-test must be those SciPy
gives from the passes' errors (variance of the per-pass differences times
1/k + n_test/n_train, Student's t with k - 1 degrees of freedom, two-sided),
and the sign test's p that of SciPy's exact binomial test. Series on other
folds (seed 2), and a series that is not there, must be refused with status 1.

Exit status 0 when every check passes, 1 when one fails, 77 (a skipped test
for ctest) when SciPy cannot be imported, unless LEM_REQUIRE_SCIPY is set.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile


def run(args, cwd, expect=0):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    if done.returncode != expect:
        raise AssertionError(f"{' '.join(args)}: status {done.returncode}, expected {expect}\n"
                             f"{done.stdout}{done.stderr}")
    return done


def close(printed, expected):
    # lem-classify prints six significant digits.
    return math.isclose(printed, expected, rel_tol=1e-5, abs_tol=1e-9)


def expected_figures(stats, a, b):
    passes = len(a["passes"])
    total = sum(p["examples"] for p in a["passes"])
    rates = lambda report: [p["errors"] / p["examples"] for p in report["passes"]]
    differences = [x - y for x, y in zip(rates(a), rates(b))]
    mean = sum(differences) / passes
    variance = sum((d - mean) ** 2 for d in differences) / (passes - 1)
    test_over_train = sum(p["examples"] / (total - p["examples"]) for p in a["passes"]) / passes
    t = mean / math.sqrt((1 / passes + test_over_train) * variance)
    df = passes - 1
    p = 2 * stats.t.sf(abs(t), df)
    lower = sum(1 for x, y in zip(a["passes"], b["passes"]) if x["errors"] < y["errors"])
    higher = sum(1 for x, y in zip(a["passes"], b["passes"]) if x["errors"] > y["errors"])
    sign_p = stats.binomtest(lower, lower + higher, 0.5).pvalue if lower + higher else 1.0
    return t, df, p, lower, higher, sign_p


def check(output, expected):
    t, df, p, lower, higher, sign_p = expected
    found = re.search(r"t = (\S+), df = (\d+), p = (\S+) \(two-sided\)", output)
    if not found:
        raise AssertionError("no t-test line in:\n" + output)
    printed = float(found.group(1)), int(found.group(2)), float(found.group(3))
    if not (close(printed[0], t) and printed[1] == df and close(printed[2], p)):
        raise AssertionError(f"printed t, df, p {printed}, SciPy {t}, {df}, {p}")
    sign = re.search(r"A lower in (\d+), higher in (\d+), equal in \d+: p = (\S+)", output)
    if not sign:
        raise AssertionError("no sign test line in:\n" + output)
    if (int(sign.group(1)), int(sign.group(2))) != (lower, higher) or not close(float(sign.group(3)), sign_p):
        raise AssertionError(f"printed sign test {sign.groups()}, SciPy {lower}, {higher}, {sign_p}")
    return printed


def main():
    parser = argparse.ArgumentParser()
    for program in ("lem", "lem-folds", "lem-classify"):
        parser.add_argument("--" + program, required=True)
    parser.add_argument("--examples", required=True)
    args = parser.parse_args()
    for key in ("lem", "lem_folds", "lem_classify", "examples"):
        setattr(args, key, os.path.abspath(getattr(args, key)))
    try:
        from scipy import stats
    except ImportError:
        print("SciPy is not installed (apt-get install python3-scipy)", file=sys.stderr)
        return 1 if os.environ.get("LEM_REQUIRE_SCIPY") else 77

    table = os.path.join(args.examples, "glass.isf")
    with tempfile.TemporaryDirectory() as work:
        for name, options in (("cuts", ["--discretize", "entropy"]), ("intervals", ["--intervals"]),
                              ("other", ["--seed", "2"])):
            run([args.lem_folds, *options, "--out", name, table, "10"], work)
            run([args.lem, "-q", f"{name}/glass_cv.cfg"], work)
            run([args.lem_classify, "--json", f"{name}.json", f"{name}/glass_cv.cfg"], work)
        reports = {}
        for name in ("cuts", "intervals"):
            with open(os.path.join(work, name + ".json")) as f:
                reports[name] = json.load(f)
        expected = expected_figures(stats, reports["cuts"], reports["intervals"])

        from_configs = run([args.lem_classify, "--compare", "cuts/glass_cv.cfg", "intervals/glass_cv.cfg"], work)
        printed = check(from_configs.stdout, expected)
        from_report = run([args.lem_classify, "--compare", "cuts/glass_cv.cfg", "intervals.json"], work)
        check(from_report.stdout, expected)
        if printed[2] <= 0 or printed[2] >= 1:
            raise AssertionError(f"p {printed[2]} is no probability strictly between 0 and 1")

        refused = run([args.lem_classify, "--compare", "cuts/glass_cv.cfg", "other.json"], work, expect=1)
        if refused.stdout or "made on other folds" not in refused.stderr:
            raise AssertionError("series on other folds not refused as such:\n" + refused.stdout + refused.stderr)
        missing = run([args.lem_classify, "--compare", "cuts/glass_cv.cfg", "absent.cfg"], work, expect=1)
        if missing.stdout or "absent.cfg" not in missing.stderr:
            raise AssertionError("a missing series not refused by name:\n" + missing.stdout + missing.stderr)
    print(f"t = {printed[0]}, df = {printed[1]}, p = {printed[2]}: as SciPy computes them")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as failure:
        print(failure, file=sys.stderr)
        sys.exit(1)
