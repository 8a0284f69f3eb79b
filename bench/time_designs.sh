#!/bin/bash
# Times whole batch runs of minikel on the generated designs of the estimation
# figures, one after the other, with the load average beside each:
#   ring     1,000,000: 20,000 examinees x 25 items, each rated by raters r and r + 1 of 200 (a chain)
#   web      1,000,000: 20,000 examinees x 10 items, each rated by 5 raters drawn from 200 (a web)
#   web100k    100,000:  5,000 examinees x  5 items, each rated by 4 raters drawn from 50
# Usage: bench/time_designs.sh [minikel path] [designs ...]; KELVOR_THREADS as
# set in the environment (default: every core).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
minikel="${1:-$here/../build/analysis/app/minikel}"
shift || true
designs=("$@")
[ ${#designs[@]} -gt 0 ] || designs=(web100k web ring)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

generate() {
    case "$1" in
        ring) python3 "$here/gen_ratings.py" --examinees 20000 --raters 200 --out "$work/ring" ;;
        web) python3 "$here/gen_ratings.py" --design web --per-examinee 5 --examinees 20000 --raters 200 \
                 --out "$work/web" ;;
        web100k) python3 "$here/gen_ratings.py" --design web --per-examinee 4 --examinees 5000 --raters 50 \
                     --observations 100000 --out "$work/web100k" ;;
        *) echo "unknown design: $1" >&2; exit 2 ;;
    esac
}

for d in "${designs[@]}"; do
    generate "$d"
    cd "$work/$d"
    echo "== $d ($(uptime | sed 's/.*load average/load average/'))"
    /usr/bin/time -v "$minikel" spec.txt out.txt anchors.txt BATCH=Y > run.log 2> time.log || true
    grep -E "Elapsed \(wall clock\)|User time|System time|Maximum resident set size" time.log
    echo "JMLE iterations: $(grep -c '^| JMLE' out.txt || true)"
    echo "load after: $(uptime | sed 's/.*load average: //')"
    cd "$work"
done
