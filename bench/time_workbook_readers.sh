#!/usr/bin/env bash
# kelinput on inputs that test whether its readers are bounded by what a file
# holds rather than by what it claims: two 4 MB .xls files, one whose chain
# of sector-table locations points back into itself while its header claims
# a million table sectors, one whose workbook stream's chain loops (both are
# refused), and a workbook of 400,000 rows x 2 numbers, without and with a
# formula (converted). Wall time and peak memory for each build given, side
# by side, with the load average before each run. Each run is held to
# LIMIT_MB of address space and LIMIT_S seconds.
#   bench/time_workbook_readers.sh BUILD [BUILD ...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: time_workbook_readers.sh BUILD [BUILD ...]" >&2; exit 2; }
limit_mb=${LIMIT_MB:-4096} limit_s=${LIMIT_S:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/kelinputrun.sh
source "$(dirname "$0")/kelinputrun.sh"
PYTHONPATH="$(dirname "$0")" python3 - "$work" <<'PY'
import os, random, struct, sys
from onesheet import write
work = sys.argv[1]

# A compound file of 512-byte sectors, 4 MB: the sector table (64 sectors
# from 0), the directory, then one workbook stream to the end.
SECTORS, FREE, END, FATSECT, DIFSECT = 8191, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC
def compound(difat_loop, stream_loop):
    table_sectors = list(range(64))
    directory = 237
    first, last = directory + 1, SECTORS - 1
    fat = [FREE] * (SECTORS + 1)
    for s in table_sectors: fat[s] = FATSECT
    fat[directory] = END
    for s in range(first, last): fat[s] = s + 1
    fat[last] = first if stream_loop else END
    sectors = [bytearray(512) for _ in range(SECTORS)]
    for k, s in enumerate(table_sectors):
        sectors[s][:] = struct.pack('<128I', *fat[128 * k:128 * k + 128])
    header_list = table_sectors + [FREE] * (109 - len(table_sectors))
    fatcount, difat_start = len(table_sectors), END
    if difat_loop:
        # The header lists 109 table sectors; the location chain starts at
        # sector 109, lists 127 more and names itself as the next link, while
        # the header claims a million table sectors.
        header_list = list(range(109))
        difat_start = 109
        sectors[109][:] = struct.pack('<128I', *(list(range(110, 237)) + [109]))
        fatcount = 109 + 127 * 8000
        fat[109] = DIFSECT
    def entry(name, kind, child, start, size):
        n = name.encode('utf-16-le')
        return (n.ljust(64, b'\0') + struct.pack('<HBB3I', len(n) + 2 if name else 0, kind, 1, FREE, FREE, child)
                + bytes(36) + struct.pack('<3I', start, size, 0))
    size = (last - first + 1) * 512
    sectors[directory][:] = (entry('Root Entry', 5, 1, END, 0) + entry('Workbook', 2, FREE, first, size)
                             + entry('', 0, FREE, 0, 0) * 2)
    stream = bytearray(size)
    stream[:20] = struct.pack('<HHHHHHII', 0x0809, 16, 0x0600, 5, 0x0DBB, 0x07CC, 0, 6)
    for s in range(first, last + 1):
        sectors[s][:] = stream[(s - first) * 512:(s - first + 1) * 512]
    header = (b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + bytes(16) + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6)
              + bytes(6) + struct.pack('<9I', 0, fatcount, directory, 0, 4096, END, 0, difat_start,
                                       1 if difat_loop else 0)
              + struct.pack('<109I', *header_list))
    return header + b''.join(sectors)
with open(os.path.join(work, 'table-locations-loop.xls'), 'wb') as f: f.write(compound(True, False))
with open(os.path.join(work, 'stream-chain-loop.xls'), 'wb') as f: f.write(compound(False, True))

# 400,000 rows of a whole number and a double, as a spreadsheet writes them.
def workbook(path, rows, formula):
    random.seed(1)
    cells = []
    for r in range(1, rows + 1):
        second = f'<f>A{r}*2</f>' if formula and r == 1 else f'<v>{random.uniform(-3, 3)!r}</v>'
        cells.append(f'<row r="{r}"><c r="A{r}"><v>{random.randint(0, 4)}</v></c><c r="B{r}">{second}</c></row>')
    write(path, cells)
workbook(os.path.join(work, 'rows400000.xlsx'), 400000, False)
workbook(os.path.join(work, 'rows400000-formula.xlsx'), 400000, True)
PY
printf '%-28s %-34s %8s %8s %7s %8s  %-15s %s\n' input build seconds "peak MB" status rows load "message"
for input in table-locations-loop.xls stream-chain-loop.xls rows400000.xlsx rows400000-formula.xlsx; do
    for build in "$@"; do
        runkelinput "$build" "$work/$input"
        rows=$(grep -vc '^;' "$work/work.txt" || true)
        message=$(head -c 150 "$work/err.txt" | head -n 1 | sed "s|$work/||")
        printf '%-28s %-34s %8s %8s %7s %8s  %-15s %s\n' "$input" "$build" "$seconds" "$((kb / 1024))" "$status" \
            "$rows" "$load" "$message"
    done
done
