#!/usr/bin/env python3
"""Times two builds of minikel side by side and prints one table: the JMLE
and PROX pass alone (pass_bench, 1,000,000 observations, 1 and 8 threads,
best of 9, each build twice in turn), whole batch runs of the generated
designs on 8 threads (wall time, CPU time, peak memory, iterations, and the
phases by when their screen lines arrive: the estimation from "Table 3." to
"Calculating fit statistics", the fit pass from there to the first table
after it, the tables from there to the end), and a 10,000,000-observation
run capped at 5 iterations (peak memory, fit pass and tables at that size).
The machine's load (uptime) is printed beside every figure.

Usage: bench/compare_speed.py OLD_BUILD NEW_BUILD [--designs web100k,web,ring,10m]
Each build folder needs analysis/app/minikel and, for the pass rows,
bench/pass_bench (configured with -DKELVOR_BUILD_BENCH=ON); a build
without pass_bench gets "-" there. About 2.5 minutes on the loaded 8-core machine.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))

DESIGNS = {
    "web100k": ["--design", "web", "--per-examinee", "4", "--examinees", "5000", "--raters", "50",
                "--observations", "100000"],
    "web": ["--design", "web", "--per-examinee", "5", "--examinees", "20000", "--raters", "200"],
    "ring": ["--examinees", "20000", "--raters", "200"],
    "10m": ["--examinees", "20000", "--raters", "200", "--observations", "10000000"],
}
CAPPED = {"10m": 5}  # iterations at most


def load():
    return open("/proc/loadavg").read().split()[0]


def passtimes(build):
    """Best JMLE and PROX pass, ms, at 1 and 8 threads; None without pass_bench."""
    program = os.path.join(build, "bench", "pass_bench")
    if not os.access(program, os.X_OK):
        return None
    out = subprocess.run([program, "1000000", "9", "1", "8"], capture_output=True, text=True, check=True).stdout
    best = {}
    for m in re.finditer(r"(JMLE|PROX) pass,\s+(\d+) threads: best\s+([\d.]+) ms", out):
        best[(m.group(1), int(m.group(2)))] = float(m.group(3))
    return best


def wholerun(build, folder):
    """Wall, CPU, peak memory, JMLE iterations and phase times of one batch run in `folder`."""
    minikel = os.path.join(build, "analysis", "app", "minikel")
    timing = os.path.join(folder, "time.txt")
    env = dict(os.environ, KELVOR_THREADS="8")
    start = time.monotonic()
    stamps = []
    proc = subprocess.Popen(["/usr/bin/time", "-v", "-o", timing, minikel, "spec.txt", "out.txt", "anchors.txt",
                             "BATCH=Y"], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL, text=True, errors="replace", bufsize=1, env=env)
    for line in proc.stdout:
        stamps.append((time.monotonic() - start, line.rstrip("\r\n")))
    proc.wait()
    end = time.monotonic() - start
    t = open(timing).read()

    def field(name):
        m = re.search(re.escape(name) + r":\s*([\d.:]+)", t)
        return m.group(1) if m else "?"

    def first(prefix, after=0.0):
        return next((s for s, line in stamps if s >= after and line.startswith(prefix)), None)

    t3 = first("Table 3.")
    fit = first("Calculating fit statistics")
    table = first("Table ", fit) if fit is not None else None
    report = open(os.path.join(folder, "out.txt"), errors="replace").read()
    return {
        "wall": end,
        "cpu": float(field("User time (seconds)")) + float(field("System time (seconds)")),
        "rss": int(field("Maximum resident set size (kbytes)")) / 1000.0,
        "iterations": report.count("| JMLE"),
        "estimation": fit - t3 if fit is not None and t3 is not None else None,
        "fit": table - fit if table is not None else None,
        "tables": end - table if table is not None else None,
    }


def seconds(x):
    return "-" if x is None else "%.2f s" % x


def main():
    p = argparse.ArgumentParser()
    p.add_argument("old")
    p.add_argument("new")
    p.add_argument("--designs", default="web100k,web,ring,10m")
    a = p.parse_args()
    builds = [os.path.abspath(a.old), os.path.abspath(a.new)]
    print("old: %s\nnew: %s\nstart: %s" % (builds[0], builds[1], subprocess.run(
        ["uptime"], capture_output=True, text=True).stdout.strip()))
    print()
    print("| what | old | new | load |")
    print("|---|---|---|---|")
    sys.stdout.flush()

    # The passes: old, new, old, new; the best of each build.
    best = [None, None]
    loads = []
    for _ in range(2):
        for i, b in enumerate(builds):
            loads.append(load())
            got = passtimes(b)
            if got is None:
                continue
            best[i] = got if best[i] is None else {k: min(v, best[i].get(k, v)) for k, v in got.items()}
    for phase in ("JMLE", "PROX"):
        for threads in (1, 8):
            cells = ["-" if x is None or (phase, threads) not in x else "%.1f ms" % x[(phase, threads)] for x in best]
            print("| %s pass, 1,000,000, %d thread%s | %s | %s | %s |" % (
                phase, threads, "" if threads == 1 else "s", cells[0], cells[1], "-".join([min(loads), max(loads)])))
    sys.stdout.flush()

    for d in a.designs.split(","):
        with tempfile.TemporaryDirectory() as work:
            data = os.path.join(work, "data")
            subprocess.run([sys.executable, os.path.join(here, "gen_ratings.py"), *DESIGNS[d], "--out", data],
                           check=True, stdout=subprocess.DEVNULL)
            if d in CAPPED:
                spec = os.path.join(data, "spec.txt")
                text = open(spec, newline="").read()
                open(spec, "w", newline="").write(text + "Iterations = %d\r\n" % CAPPED[d])
            runs, loads = [], []
            for i, b in enumerate(builds):
                folder = os.path.join(work, "run%d" % i)
                os.makedirs(folder)
                for f in ("spec.txt", "data.txt"):
                    os.link(os.path.join(data, f), os.path.join(folder, f))
                before = load()
                runs.append(wholerun(b, folder))
                loads.append("%s-%s" % (before, load()))
            name = d if d not in CAPPED else "%s (%d iterations)" % (d, CAPPED[d])
            rows = [
                ("whole run, wall (CPU)", lambda r: "%.2f s (%.1f s)" % (r["wall"], r["cpu"])),
                ("JMLE iterations", lambda r: str(r["iterations"])),
                ("estimation (Table 3)", lambda r: seconds(r["estimation"])),
                ("fit pass", lambda r: seconds(r["fit"])),
                ("tables after the fit", lambda r: seconds(r["tables"])),
                ("peak memory", lambda r: "%.1f MB" % r["rss"]),
            ]
            for label, cell in rows:
                print("| %s, 8 threads: %s | %s | %s | %s |" % (name, label, cell(runs[0]), cell(runs[1]),
                                                                  " / ".join(loads)))
            sys.stdout.flush()
    print()
    print("end: %s" % subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())


if __name__ == "__main__":
    main()
