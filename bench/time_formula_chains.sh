#!/usr/bin/env bash
# kelinput converting workbooks whose formulas are stored without results,
# so that it evaluates them: a chain of 100,000 cells down (A1 = A2+1, ...,
# A100001 = 5) and one up (A2 = A1+1, ..., A1 = 5), and a sheet of 50,000
# rows where each row sums the rows below it (A r = 1, B r = A r*2,
# C r = SUM(B(r+1):B$50000)), and one where they are the sums of their own
# column (A r = SUM(A(r+1):A$50000), A50000 = 0). Wall and processor time, peak memory, exit status, and
# whether every value converted is the one a spreadsheet shows, for each
# build given, side by side, with the load average before each run. Each run
# is held to LIMIT_MB of address space and LIMIT_S seconds.
#   [BOOKS="chain-down ..."] bench/time_formula_chains.sh BUILD [BUILD ...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: time_formula_chains.sh BUILD [BUILD ...]" >&2; exit 2; }
limit_mb=${LIMIT_MB:-4096} limit_s=${LIMIT_S:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/kelinputrun.sh
source "$(dirname "$0")/kelinputrun.sh"
PYTHONPATH="$(dirname "$0")" python3 - "$work" <<'PY'
import sys
from onesheet import write as book
out = sys.argv[1]
n = 100000
book(out + '/chain-down.xlsx', ['<row r="%d"><c r="A%d"><f>A%d+1</f></c></row>' % (r, r, r + 1) for r in range(1, n + 1)]
     + ['<row r="%d"><c r="A%d"><v>5</v></c></row>' % (n + 1, n + 1)])
book(out + '/chain-up.xlsx', ['<row r="1"><c r="A1"><v>5</v></c></row>']
     + ['<row r="%d"><c r="A%d"><f>A%d+1</f></c></row>' % (r, r, r - 1) for r in range(2, n + 2)])
m = 50000
book(out + '/rest-sums.xlsx', ['<row r="%d"><c r="A%d"><v>1</v></c><c r="B%d"><f>A%d*2</f></c><c r="C%d"><f>SUM(B%d:B$%d)</f></c></row>'
                               % (r, r, r, r, r, r + 1, m) for r in range(1, m)]
     + ['<row r="%d"><c r="A%d"><v>1</v></c><c r="B%d"><f>A%d*2</f></c><c r="C%d"><v>0</v></c></row>' % (m, m, m, m, m)])
book(out + '/rest-own.xlsx', ['<row r="%d"><c r="A%d"><f>SUM(A%d:A$%d)</f></c></row>' % (r, r, r + 1, m) for r in range(1, m)]
     + ['<row r="%d"><c r="A%d"><v>0</v></c></row>' % (m, m)])
PY
# Every value as a spreadsheet shows it: row r of the chain down is
# 5 + 100001 - r, of the chain up 4 + r; the sums are 2 and 2 * (50000 - r),
# and 0 in their own column.
check() {
    case $1 in
        chain-down) awk -F'\t' '!/^;/ { n++; if ($1 != 5 + 100001 - n) bad++ } END { print (n == 100001 && !bad) ? "right" : "WRONG(" bad+0 ")" }' ;;
        chain-up) awk -F'\t' '!/^;/ { n++; if ($1 != 4 + n) bad++ } END { print (n == 100001 && !bad) ? "right" : "WRONG(" bad+0 ")" }' ;;
        rest-own) awk -F'\t' '!/^;/ { n++; if ($1 != "0") bad++ } END { print (n == 50000 && !bad) ? "right" : "WRONG(" bad+0 ")" }' ;;
        rest-sums) awk -F'\t' '!/^;/ { n++; if ($1 != 1 || $2 != 2 || $3 != 2 * (50000 - n)) bad++ } END { print (n == 50000 && !bad) ? "right" : "WRONG(" bad+0 ")" }' ;;
    esac
}
printf '%-12s %-32s %8s %8s %8s %6s %-10s %s\n' book build seconds "cpu s" "peak MB" status values load
for name in ${BOOKS:-chain-down chain-up rest-sums rest-own}; do
    for build in "$@"; do
        runkelinput "$build" "$work/$name.xlsx"
        values=-
        [ "$status" -eq 0 ] && values=$(tr -d '\r' < "$work/work.txt" | check "$name")
        printf '%-12s %-32s %8s %8s %8s %6s %-10s %s\n' "$name" "$build" "$seconds" "$cpu" "$((kb / 1024))" "$status" "$values" "$load"
    done
done
