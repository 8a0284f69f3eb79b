#!/usr/bin/env bash
# kelinput converting a workbook of four cells, two of them formulas stored
# without results that name huge ranges: C1 = SUM(A2:XFD1048576) (the whole
# sheet but its first row, so that it is no circular reference) and
# B2 = SUM(A:A); the converted row reads 1 2 7, then 3 4. Wall time and peak memory for each build given, side
# by side, with the load average before each run. Each run is held to
# LIMIT_MB of address space and LIMIT_S seconds, so a build that evaluates
# the whole area ends there instead of taking the machine.
#   bench/time_formula_ranges.sh BUILD [BUILD ...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: time_formula_ranges.sh BUILD [BUILD ...]" >&2; exit 2; }
limit_mb=${LIMIT_MB:-4096} limit_s=${LIMIT_S:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/kelinputrun.sh
source "$(dirname "$0")/kelinputrun.sh"
PYTHONPATH="$(dirname "$0")" python3 - "$work/ranges.xlsx" <<'PY'
import sys
from onesheet import write
write(sys.argv[1], ['<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c><c r="C1"><f>SUM(A2:XFD1048576)</f></c></row>',
                    '<row r="2"><c r="A2"><v>3</v></c><c r="B2"><f>SUM(A:A)</f></c></row>'])
PY
printf '%-40s %10s %12s %8s %-10s %s\n' build seconds "peak MB" status rows load
for build in "$@"; do
    runkelinput "$build" "$work/ranges.xlsx"
    rows=-
    [ "$status" -eq 0 ] && rows=$(grep -v '^;' "$work/work.txt" | tr '\t\r\n' ' ' | tr -s ' ')
    printf '%-40s %10s %12s %8s %-10s %s\n' "$build" "$seconds" "$((kb / 1024))" "$status" "$rows" "$load"
done
