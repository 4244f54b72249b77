#!/usr/bin/env python3
"""A raw numeric table for timing lem with numeric: intervals.

Writes NAME.isf and NAME.cfg (in: NAME, out: NAME_rules, passes: 1,
decision: class, numeric: intervals) with N examples of A continuous
columns c1..cA and a decision class [yes, no], made by a seeded generator
(Python 3 standard library only), in the shape of word-frequency tables:

- most values of a column are 0 (a share drawn from ZEROS/3 to ZEROS a
  column, 30% to 90% by default), the others drawn from an exponential
  distribution and written with DECIMALS decimals (two), so that a column
  has some hundreds of distinct values;
- the last three columns are run lengths, whole numbers up to thousands;
- the class is yes when a weighted count of a few columns above their
  thresholds passes a bound, with 5% of the labels flipped.

Usage:
  python3 make_numeric.py [--outdir DIR] [--name NAME] [--n 4601] [--a 57] [--seed 1]
                          [--zeros 0.9] [--decimals 2]
"""

import argparse
import os
import random


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--outdir', default='.')
    ap.add_argument('--name', default='numeric')
    ap.add_argument('--n', type=int, default=4601)
    ap.add_argument('--a', type=int, default=57)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--zeros', type=float, default=0.9, help='the largest share of zeros in a column (0.9)')
    ap.add_argument('--decimals', type=int, default=2, help='decimals of the values that are not zero (2)')
    args = ap.parse_args()
    rng = random.Random(args.seed)
    a = args.a
    zero = [rng.uniform(args.zeros / 3, args.zeros) for _ in range(a)]
    scale = [rng.uniform(0.05, 2.0) for _ in range(a)]
    relevant = rng.sample(range(a), min(8, a))
    weights = {j: rng.choice([-2, -1, 1, 2, 3]) for j in relevant}
    thresholds = {j: rng.uniform(0.0, scale[j]) for j in relevant}
    os.makedirs(args.outdir, exist_ok=True)
    path = os.path.join(args.outdir, args.name)
    with open(path + '.isf', 'w') as f:
        f.write('! %d examples of %d continuous columns, made by make_numeric.py (seed %d)\n'
                % (args.n, a, args.seed))
        f.write('**ATTRIBUTES\n')
        for j in range(a):
            f.write('c%d: (continuous)\n' % (j + 1))
        f.write('class: [yes, no]\ndecision: class\n**EXAMPLES\n')
        for _ in range(args.n):
            row = []
            for j in range(a):
                if j >= a - 3:
                    row.append('%d' % (int(rng.lognormvariate(3, 1.5)) + 1))
                elif rng.random() < zero[j]:
                    row.append('0')
                else:
                    row.append('%.*f' % (args.decimals, rng.expovariate(1 / scale[j])))
            score = sum(weights[j] * (float(row[j]) > thresholds[j]) for j in relevant)
            label = score >= 2
            if rng.random() < 0.05:
                label = not label
            f.write(' '.join(row) + (' yes\n' if label else ' no\n'))
        f.write('**END\n')
    with open(path + '.cfg', 'w') as f:
        f.write('*RIR\nin: %s\nout: %s_rules\npasses: 1\ndecision: class\nnumeric: intervals\n'
                % (args.name, args.name))


if __name__ == '__main__':
    main()
