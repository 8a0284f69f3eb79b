#!/usr/bin/env python3
"""Writes a large many-facet rating data set for timing batch runs.

Examinees x raters x items on one rating scale (0-4) with an incomplete
rater design: every examinee is rated by two of the raters. Each data line
is one examinee and one rater with an item range and one rating per item.
Writes spec.txt and data.txt into the output folder.
"""
import argparse
import math
import os
import random


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--observations", type=int, default=1_000_000)
    p.add_argument("--items", type=int, default=20)
    p.add_argument("--raters", type=int, default=12)
    p.add_argument("--out", required=True)
    p.add_argument("--examinees", type=int, default=0,
                   help="fixed number of examinees: the items per line then grow with the observations")
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    rng = random.Random(a.seed)
    if a.examinees > 0:
        a.items = max(1, a.observations // (2 * a.examinees))
    per_examinee = 2 * a.items
    examinees = max(1, a.observations // per_examinee)
    os.makedirs(a.out, exist_ok=True)
    with open(os.path.join(a.out, "spec.txt"), "w", newline="\r\n") as s:
        s.write("Title = Generated ratings\nFacets = 3\nModels = ?,?,?,R4\n")
        s.write("Labels =\n1,Examinees\n1-%d\n*\n2,Raters\n1-%d\n*\n3,Items\n1-%d\n*\n"
                % (examinees, a.raters, a.items))
        s.write("Data = data.txt\n")
    ability = [rng.gauss(0, 1) for _ in range(examinees + 1)]
    severity = [rng.gauss(0, 0.5) for _ in range(a.raters + 1)]
    difficulty = [rng.gauss(0, 1) for _ in range(a.items + 1)]
    thresholds = [-1.5, -0.5, 0.5, 1.5]
    with open(os.path.join(a.out, "data.txt"), "w") as d:
        for e in range(1, examinees + 1):
            first = rng.randint(1, a.raters)
            second = first % a.raters + 1
            for r in (first, second):
                ratings = []
                for i in range(1, a.items + 1):
                    m = ability[e] - severity[r] - difficulty[i]
                    ratings.append(str(sum(1 for t in thresholds if m + rng.gauss(0, 1) > t)))
                d.write("%d,%d,1-%d,%s\n" % (e, r, a.items, ",".join(ratings)))


if __name__ == "__main__":
    main()
