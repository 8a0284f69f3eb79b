#!/usr/bin/env python3
"""Refuses an #include that reaches a layer above the including file's own.

The layers, lowest first, are the folders of LAYERS; a test folder counts as
the layer it mirrors. The graph programs under tools/graphs have layers of
their own (GRAPH_LAYERS), see Qt only in their chart and window folders and
never include the analysis. Prints each problem as FILE:LINE and exits 1."""
import os
import re
import sys

# Lowest first: a file may include its own layer and those before it.
LAYERS = ["common", "kernel", "core", "spec", "data", "report", "rulers", "bias", "output", "run", "dialogs", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
QT_INCLUDE = re.compile(r'^\s*#\s*include\s+<Q')
# Only the window and dialog classes and the graphs' shared chart drawing see Qt:
# the analysis and the batch run build without it.
QT_FOLDERS = ("analysis/app/window/", "analysis/dialogs/", "tools/graphs/chart/")


# The graph programs, lowest first: the shared hand-over reader, model
# arithmetic and copies out (exports), then each program's engine, chart,
# window and its main.cpp.
GRAPH_LAYERS = ["handover", "model", "exports", "engine", "chart", "window", "app"]
GRAPH_RANK = {name: i for i, name in enumerate(GRAPH_LAYERS)}
GRAPH_QT = ("chart", "window", "app")


def graph_layer_of(path):
    """The graph layer of a path relative to the project root, None outside."""
    parts = path.split("/")
    if parts[:2] == ["tests", "tools"]:
        parts = parts[1:]
        if parts[2:3] == ["lib"]:  # the tests' fixture library: on the engine
            return "engine"
    if parts[:2] != ["tools", "graphs"] or len(parts) < 3:
        return None
    for part in parts[2:-1]:
        if part in GRAPH_RANK:
            return part
    return "app"


def graph_problems(root):
    problems = []
    for top in ("tools/graphs", "tests/tools/graphs"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), root)
                own = graph_layer_of(rel)
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if QT_INCLUDE.match(line) and own not in GRAPH_QT:
                            problems.append(f"{rel}:{number}: Qt outside the graph chart and window folders")
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if rel.startswith("tools/") and target.startswith("analysis/"):
                            problems.append(f"{rel}:{number}: a graph program includes the analysis: {target}")
                        other = graph_layer_of(target)
                        if other is not None and GRAPH_RANK[other] > GRAPH_RANK[own]:
                            problems.append(f"{rel}:{number}: {own} includes {other}: {target}")
    return problems


def layer_of(path):
    """The layer of a path relative to the project root, None outside the layers."""
    parts = path.split("/")
    if parts[0] == "common":
        return "common"
    if parts[0] == "analysis" and len(parts) > 2:
        return parts[1]
    if parts[:2] in (["tests", "common"], ["tests", "support"]):
        return "common"
    if parts[:2] == ["tests", "analysis"] and len(parts) > 3:
        return parts[2]
    return None


def main(root):
    problems = []
    for top in ("common", "analysis", "tests"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root)
                own = layer_of(rel)
                if own is None:
                    continue
                if own not in RANK:
                    problems.append(f"{rel}: folder is not a known layer ({own})")
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if (rel.startswith("analysis/") and not rel.startswith(QT_FOLDERS)
                                and QT_INCLUDE.match(line)):
                            problems.append(f"{rel}:{number}: Qt outside the window classes")
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if "/" not in target:  # beside the including file
                            target = os.path.relpath(os.path.join(folder, target), root)
                        other = layer_of(target)
                        if other in RANK and RANK[other] > RANK[own]:
                            problems.append(f"{rel}:{number}: {own} includes {other}: {m.group(1)}")
    problems += graph_problems(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) reach a layer above")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
