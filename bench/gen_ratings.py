#!/usr/bin/env python3
"""Writes a large many-facet rating data set for timing batch runs.

Examinees x raters x items on one rating scale (0-4) with an incomplete
rater design. The ring design (the default) has every examinee rated by two
neighbouring raters, r and r + 1, so the raters are linked only as a chain;
the web design (--design web) has every examinee rated by --per-examinee
raters drawn from the whole rater set, so the raters are linked in a web.
Each data line is one examinee and one rater with an item range and one
rating per item. Writes spec.txt and data.txt into the output folder.

    gen_ratings.py --examinees 20000 --raters 200 --out ring          # 1,000,000, 25 items
    gen_ratings.py --design web --per-examinee 5 --examinees 20000 --raters 200 --out web
                                                                      # 1,000,000, 10 items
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
    p.add_argument("--design", choices=("ring", "web"), default="ring")
    p.add_argument("--per-examinee", type=int, default=5,
                   help="raters per examinee in the web design (the ring design has 2)")
    a = p.parse_args()
    rng = random.Random(a.seed)
    raters_each = 2 if a.design == "ring" else max(1, min(a.per_examinee, a.raters))
    if a.examinees > 0:
        a.items = max(1, a.observations // (raters_each * a.examinees))
    per_examinee = raters_each * a.items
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
            if a.design == "ring":
                first = rng.randint(1, a.raters)
                raters = (first, first % a.raters + 1)
            else:
                raters = sorted(rng.sample(range(1, a.raters + 1), raters_each))
            for r in raters:
                ratings = []
                for i in range(1, a.items + 1):
                    m = ability[e] - severity[r] - difficulty[i]
                    ratings.append(str(sum(1 for t in thresholds if m + rng.gauss(0, 1) > t)))
                d.write("%d,%d,1-%d,%s\n" % (e, r, a.items, ",".join(ratings)))


if __name__ == "__main__":
    main()
