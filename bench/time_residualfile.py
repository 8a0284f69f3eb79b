#!/usr/bin/env python3
"""Times the Residualfile= pass on a generated rating data set and reports
the run's peak memory with and without the residual file.

Generates the data with gen_ratings.py, caps the estimation (Iterations = 2,
Tables = N) so that the run is mostly reading and writing, and runs minikel
in batch mode twice under /usr/bin/time -v: once with Residualfile = res.txt,
once without. The residual pass runs from the "Writing residual output file
..." line of the writer to its closing progress line.

Usage: bench/time_residualfile.py [--observations N] [--minikel PATH]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
p = argparse.ArgumentParser()
p.add_argument("--observations", type=int, default=1000000)
p.add_argument("--minikel", default=os.path.join(here, "..", "build", "analysis", "app", "minikel"))
a = p.parse_args()


def run(work, residual):
    spec = os.path.join(work, "spec.txt")
    with open(spec, newline="") as f:
        text = f.read()
    extra = "Iterations = 2\r\nTables = N\r\n" + ("Residualfile = res.txt\r\n" if residual else "")
    with open(os.path.join(work, "run.txt"), "w", newline="") as f:
        f.write(text + ("\r\n" if not text.endswith("\n") else "") + extra)
    start = time.monotonic()
    stamps = []
    proc = subprocess.Popen(["/usr/bin/time", "-v", a.minikel, "run.txt", "out.txt", "BATCH=Y"], cwd=work,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
    for line in proc.stdout:
        stamps.append((time.monotonic() - start, line.rstrip("\r\n")))
    err = proc.stderr.read()
    proc.wait()
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", err)
    pass_time = None
    for i, (t, line) in enumerate(stamps):
        if line == "Writing residual output file ..." and i + 1 < len(stamps):
            pass_time = stamps[i + 1][0] - t
    return time.monotonic() - start, int(peak.group(1)) if peak else None, pass_time


with tempfile.TemporaryDirectory() as work:
    subprocess.run([sys.executable, os.path.join(here, "gen_ratings.py"), "--observations", str(a.observations),
                    "--out", work], check=True, stdout=subprocess.DEVNULL)
    total0, peak0, _ = run(work, False)
    total1, peak1, pass_time = run(work, True)
    res = os.path.join(work, "res.txt")
    size = os.path.getsize(res) if os.path.exists(res) else 0
    with open(res, "rb") as f:
        lines = sum(1 for _ in f) if size else 0
    print("observations: %d" % a.observations)
    print("run without residual file: %.1f s, peak %d kB" % (total0, peak0 or 0))
    print("run with residual file:    %.1f s, peak %d kB" % (total1, peak1 or 0))
    if pass_time is not None:
        print("residual pass: %.2f s, %d lines, %.1f MB (%.1f MB/s)" %
              (pass_time, lines, size / 1e6, size / 1e6 / pass_time if pass_time > 0 else 0))
    else:
        print("residual pass: not found in the screen lines")
