#!/usr/bin/env python3
"""The layer checker finds every broken rule in the known-bad tree, and only
those: each expected problem is one rule, each allowed include stays quiet."""
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TREE = os.path.join(ROOT, "tests", "fixtures", "badlayers")

EXPECTED = {
    "common/reachesanalysis.h:2: common includes core: analysis/core/state.h",
    "common/reachestool.h:2: common includes above it: tools/kelform/runner.h",
    "analysis/core/state.h:2: core includes spec: analysis/spec/reader.h",
    "analysis/state/runstate.h:2: state includes core: analysis/core/reportlines.h",
    "analysis/core/screen.cpp:4: a sink calls the key poll",
    "analysis/core/chain.cpp:4: a sink ends the run (raisestop)",
    "analysis/core: include cycle: chain, ring",
    "analysis/spec/reader.cpp:1: Qt outside the window classes",
    "analysis/output/handover.cpp:2: the analysis includes a graph program: tools/graphs/handover/linesource.h",
    "tools/graphs/model/curve.h:1: Qt outside the graph chart and window folders",
    "tools/graphs/model/curve.h:2: a graph program includes the analysis: analysis/state/analysis.h",
    "tools/graphs/standard/engine/state.h:2: standard/ includes enhanced/: tools/graphs/enhanced/engine/grid.h",
    "tools/kelform/runner.cpp:1: Qt in a tool's core library",
    "tools/kelform/runner.cpp:2: a tool includes the analysis outside its interface: analysis/state/analysis.h",
    "tools/kelform/runner.cpp:3: a tool includes another tool: tools/sheetlink/save.h",
    "tools/converters/kelinput/reader.cpp:1: a tool includes another tool: tools/converters/statport/spss.h",
}


def main():
    done = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "check_layers.py"), TREE],
                          capture_output=True, text=True)
    found = {line for line in done.stdout.splitlines() if ": " in line and not line[0].isdigit()}
    ok = True
    if done.returncode != 1:
        print(f"the checker passed a bad tree (exit status {done.returncode})")
        ok = False
    for missing in sorted(EXPECTED - found):
        print(f"not found: {missing}")
        ok = False
    for extra in sorted(found - EXPECTED):
        print(f"found but allowed: {extra}")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
