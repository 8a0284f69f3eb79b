#!/usr/bin/env python3
"""Times a 2-facet bias/interaction analysis against the main estimation of
the same data. Generates the rating data set with gen_ratings.py, marks the
raters and items for bias (Models = ?,?B,?B,R4, Bias = Plus) and runs minikel
in batch mode, noting when each screen line arrives: the main estimation runs
from "Table 3." to the next table, the bias analysis from "Table 9." to the
end of the run (Tables 9 to 13).

Usage: bench/time_bias.py [--observations N] [--examinees N] [--raters N]
[--items N] [--minikel PATH]. The defaults give 1,000,000 observations of
50,000 examinees, each rated by 2 of 200 raters on 10 items: 2,000 terms.
(With --examinees, gen_ratings.py sets the items from the observations.)
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
p = argparse.ArgumentParser()
p.add_argument("--observations", type=int, default=1000000)
p.add_argument("--examinees", type=int, default=0, help="fixed examinees: gen_ratings.py then sets the items itself")
p.add_argument("--raters", type=int, default=200)
p.add_argument("--items", type=int, default=10)
p.add_argument("--minikel", default=os.path.join(here, "..", "build", "analysis", "app", "minikel"))
a = p.parse_args()

with tempfile.TemporaryDirectory() as work:
    subprocess.run([sys.executable, os.path.join(here, "gen_ratings.py"), "--observations", str(a.observations),
                    "--examinees", str(a.examinees), "--raters", str(a.raters), "--items", str(a.items),
                    "--out", work], check=True)
    spec = os.path.join(work, "spec.txt")
    with open(spec, newline="") as f:
        text = f.read()
    with open(spec, "w", newline="") as f:
        f.write(text.replace("Models = ?,?,?,R4", "Models = ?,?B,?B,R4\r\nBias = Plus\r\nArrange = mN"))
    start = time.monotonic()
    stamps = []
    proc = subprocess.Popen([a.minikel, "spec.txt", "out.txt", "BATCH=Y"], cwd=work, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    for line in proc.stdout:
        stamps.append((time.monotonic() - start, line.rstrip("\r\n")))
    proc.wait()
    end = time.monotonic() - start

    def first(prefix, after=0.0):
        for t, line in stamps:
            if t >= after and line.startswith(prefix):
                return t
        return None

    t3 = first("Table 3.")
    t9 = first("Table 9.")
    after3 = next((t for t, line in stamps if t > t3 and line.startswith("Table ") and not line.startswith("Table 3.")),
                  None) if t3 is not None else None
    terms = next((line for _, line in stamps if line.startswith("There are empirically")), "no term count")
    with open(os.path.join(work, "out.txt"), errors="replace") as f:
        report = f.read()
    iterations = report.count("| BIAS")
    print("observations: %d, examinees %d, raters %d, items %d" % (a.observations, a.examinees, a.raters, a.items))
    print(terms)
    print("bias iterations: %d" % iterations)
    if t3 is None or after3 is None or t9 is None:
        sys.exit("the run did not show Table 3, a later table and Table 9: exit status %d" % proc.returncode)
    print("main estimation (Table 3 to the next table): %.2f s" % (after3 - t3))
    print("bias analysis (Table 9 to the end, Tables 9-13): %.2f s" % (end - t9))
    print("whole run: %.2f s" % end)
