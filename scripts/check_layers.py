#!/usr/bin/env python3
"""Refuses an #include that reaches a layer above the including file's own.

The layers, lowest first, are the folders of LAYERS; a test folder counts as
the layer it mirrors. The run's state (analysis/state: plain structs) sits
below core, so a state header never includes a sink; and no sink in core
calls the key poll, which belongs to the run control (RUN_CONTROL) and the
passes above, nor ends the run (requestclose, raisestop, closedown): the
driver does. The files of analysis/core include each other without a cycle. The graph programs under tools/graphs have layers of
their own (GRAPH_LAYERS), see Qt only in their chart and window folders,
never include the analysis, and neither includes the other's folder: what
both use lies in the shared layers. Nothing in common/ includes above it. The other
tools include their own folder, the shared workbook library and common/,
reach the analysis only through the headers of ANALYSIS_INTERFACE, and keep Qt
out of their *_core libraries. Below app, the analysis reaches the graph
programs only through GRAPH_INTERFACE. Prints each problem as FILE:LINE and
exits 1."""
import os
import re
import sys

# Lowest first: a file may include its own layer and those before it.
LAYERS = ["common", "kernel", "state", "core", "spec", "data", "report", "rulers", "bias", "output", "run", "dialogs", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
QT_INCLUDE = re.compile(r'^\s*#\s*include\s+<Q')
# Only the window and dialog classes and the graphs' shared chart drawing see Qt:
# the analysis and the batch run build without it.
QT_FOLDERS = ("analysis/app/window/", "analysis/dialogs/", "tools/graphs/chart/")


# The graph programs, lowest first: the shared model arithmetic and bounded
# arrays, the hand-over model and reader (held in those arrays) and copies
# out (exports), then each program's engine, chart, window and its main.cpp.
GRAPH_LAYERS = ["model", "handover", "exports", "engine", "chart", "window", "app"]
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


# The two graph programs' own folders under tools/graphs.
GRAPH_PROGRAMS = ("enhanced", "standard")


def graph_program_of(path):
    """The graph program whose folder holds a path, None outside them."""
    parts = path.split("/")
    if parts[:2] == ["tests", "tools"]:
        parts = parts[1:]
    if parts[:2] == ["tools", "graphs"] and len(parts) > 3 and parts[2] in GRAPH_PROGRAMS:
        return parts[2]
    return None


def sources(root, top):
    """The C++ sources under `top`, as (full path, path relative to root)."""
    for folder, _, names in os.walk(os.path.join(root, top)):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                full = os.path.join(folder, name)
                yield full, os.path.relpath(full, root)


def graph_problems(root):
    problems = []
    for top in ("tools/graphs", "tests/tools/graphs"):
        for full, rel in sources(root, top):
            own = graph_layer_of(rel)
            with open(full, encoding="utf-8", errors="replace") as f:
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
                    program, reached = graph_program_of(rel), graph_program_of(target)
                    if program is not None and reached is not None and program != reached:
                        problems.append(f"{rel}:{number}: {program}/ includes {reached}/: {target}")
    return problems


# The tools other than the graph programs: each may include its own folder,
# the shared workbook reader and writer, and common/.
TOOL_SHARED = ("tools/workbook/",)
# The analysis headers a tool may include: the interface the analysis declares
# to its companion programs. None today.
ANALYSIS_INTERFACE = frozenset()
# The Qt parts of the tools: their windows and their main() files. Everything
# else under tools/ (outside tools/graphs) builds a Qt-free *_core library.
TOOL_QT = ("tools/kelform/window/", "tools/kelform/app/", "tools/sheetlink/main.cpp",
           "tools/converters/kelinput/main.cpp", "tools/converters/kelinput/msgform.",
           "tools/converters/statport/main.cpp")


def tool_of(path):
    """The folder of the tool a path belongs to ("tools/kelform/"), None outside."""
    parts = path.split("/")
    if parts[0] != "tools" or len(parts) < 3 or parts[1] == "graphs":
        return None
    if parts[1] == "converters" and len(parts) > 3:
        return "/".join(parts[:3]) + "/"
    return "/".join(parts[:2]) + "/"


def common_and_tool_problems(root):
    problems = []
    for top in ("common", "tools"):
        for full, rel in sources(root, top):
            tool = tool_of(rel)
            if top == "tools" and tool is None:
                continue  # the graph programs have rules of their own
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if tool is not None and QT_INCLUDE.match(line) and not rel.startswith(TOOL_QT):
                        problems.append(f"{rel}:{number}: Qt in a tool's core library")
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1):
                        continue
                    target = m.group(1)
                    if top == "common":
                        if not target.startswith(("common/", "analysis/")):  # analysis: the layer check
                            problems.append(f"{rel}:{number}: common includes above it: {target}")
                    elif target.startswith("analysis/"):
                        if target not in ANALYSIS_INTERFACE:
                            problems.append(f"{rel}:{number}: a tool includes the analysis outside its interface: {target}")
                    elif target.startswith("tools/") and not target.startswith((tool,) + TOOL_SHARED):
                        problems.append(f"{rel}:{number}: a tool includes another tool: {target}")
    return problems


# The graph headers the analysis below app may include: the hand-over file's
# section markers and its model, which the writer shares with the reader.
GRAPH_INTERFACE = frozenset({"tools/graphs/handover/sections.h", "tools/graphs/handover/handover.h"})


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


# The run control in core: the key poll, the waits that poll and the stop
# they raise. Every other file of core is a sink (report lines, screen lines,
# files, messages) and only writes and records; the passes that call it poll,
# and the run driver alone ends the run.
RUN_CONTROL = ("analysis/core/keypoll.", "analysis/core/runstop.")
POLL_CALL = re.compile(r"\b(keypoll|errorcheck|waitseconds)\s*\(")
END_CALL = re.compile(r"\b(requestclose|raisestop|closedown)\s*\(")


def sink_problem(rel, line):
    """What a line of a core sink does that only the run control may (comments aside), or None."""
    if not rel.startswith("analysis/core/") or rel.startswith(RUN_CONTROL):
        return None
    code = line.split("//", 1)[0]
    if rel.endswith(".cpp") and POLL_CALL.search(code):
        return "a sink calls the key poll"
    end = END_CALL.search(code)
    if end:
        return f"a sink ends the run ({end.group(1)})"
    return None


# The folder whose files must include each other without a cycle.
ACYCLIC = "analysis/core/"


def include_cycles(edges):
    """The strongly connected sets of more than one file in `edges` (file ->
    the files it includes), each sorted, found with Tarjan's algorithm."""
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on.add(node)
        for other in sorted(edges.get(node, ())):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return sorted(found)


def cycle_problems(root):
    """Each include cycle among the files of ACYCLIC; a header and its source
    count as one file."""
    edges = {}
    for full, rel in sources(root, ACYCLIC):
        own = os.path.splitext(os.path.relpath(rel, ACYCLIC))[0]
        with open(full, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE.match(line)
                if m and m.group(1).startswith(ACYCLIC):
                    other = os.path.splitext(m.group(1)[len(ACYCLIC):])[0]
                    if other != own:
                        edges.setdefault(own, set()).add(other)
    return [f"{ACYCLIC.rstrip('/')}: include cycle: {', '.join(group)}" for group in include_cycles(edges)]


def main(root):
    problems = []
    for top in ("common", "analysis", "tests"):
        for full, rel in sources(root, top):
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
                    sink = sink_problem(rel, line)
                    if sink:
                        problems.append(f"{rel}:{number}: {sink}")
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if (rel.startswith("analysis/") and own != "app" and target.startswith("tools/")
                            and target not in GRAPH_INTERFACE):
                        problems.append(f"{rel}:{number}: the analysis includes a graph program: {target}")
                    if "/" not in target:  # beside the including file
                        target = os.path.relpath(os.path.join(os.path.dirname(full), target), root)
                    other = layer_of(target)
                    if other in RANK and RANK[other] > RANK[own]:
                        problems.append(f"{rel}:{number}: {own} includes {other}: {m.group(1)}")
    problems += cycle_problems(root)
    problems += graph_problems(root)
    problems += common_and_tool_problems(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the layers")
        return 1
    print("layers: every include points down, and analysis/core has no include cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
