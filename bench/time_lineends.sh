#!/bin/bash
# Times the graph programs' start-up on the large hand-over file of
# handover_bench (1.55 million lines), with CR LF line ends and with carriage
# returns alone, for each build given: plotmill32 unattended and plotmill64
# without a display (reading, graph types, axes, the first curves, process
# start and end), three runs each, wall time and peak memory, the load
# average beside each line; before them the line source and reader alone
# (handover_bench, best and median of 5) in the first build, which must have
# it (-DKELVOR_BUILD_BENCH=ON) and writes the file.
#   bench/time_lineends.sh BUILD [BUILD ...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: time_lineends.sh BUILD [BUILD ...]" >&2; exit 2; }
first="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$first/bench/handover_bench" write "$work/crlf.txt" > /dev/null
tr -d '\n' < "$work/crlf.txt" > "$work/cr.txt"
echo "file: $(wc -c < "$work/crlf.txt") bytes with CR LF, $(wc -c < "$work/cr.txt") with CR alone"
# The line source and reader alone, in the first build: best and median of 5.
for reader in standard read; do
    for ends in crlf cr; do
        echo "$first handover_bench $reader $ends: $("$first/bench/handover_bench" "$reader" "$work/$ends.txt" 5 |
            tr '\n' ' '); load $(cut -d' ' -f1-3 /proc/loadavg)"
    done
done
for build in "$@"; do
    build="$(cd "$build" && pwd)"
    for program in plotmill32 plotmill64; do
        for ends in crlf cr; do
            for run in 1 2 3; do
                status=0
                env -u DISPLAY -u QT_QPA_PLATFORM KELVOR_UNATTENDED=1 /usr/bin/time -f "%e s %M kB" -o "$work/time" \
                    "$build/analysis/app/$program" 2 "$work/$ends.txt" > /dev/null 2> "$work/err" || status=$?
                printf '%s %s %-4s run %d: %s, exit %d, %s; load %s\n' "$build" "$program" "$ends" "$run" \
                    "$(tail -n 1 "$work/time")" "$status" "$(head -c 60 "$work/err" | tr '\n' ' ')" \
                    "$(cut -d' ' -f1-3 /proc/loadavg)"
            done
        done
    done
done
