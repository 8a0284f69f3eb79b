#!/bin/bash
# Runs minikel from two builds on generated designs and compares what they
# write, dates and folders taken out: the report, the anchor file and the
# screen lines, byte for byte. Prints one line per design (same, or the
# number of differing report lines and the largest anchor difference).
#   s10k       10,000: gen_ratings.py --observations 10000 (12 raters on a ring, 20 items)
#   s100k     100,000: gen_ratings.py --observations 100000
#   pc100k    100,000: s100k with a scale of its own for every item (Models = ?,?,#,R4)
#   web100k   100,000:  5,000 examinees x  5 items, each rated by 4 raters drawn from 50
#   web     1,000,000: 20,000 examinees x 10 items, each rated by 5 raters drawn from 200
#   ring    1,000,000: 20,000 examinees x 25 items, each rated by raters r and r + 1 of 200
# Usage: bench/compare_designs.sh BUILD_A BUILD_B [designs ...]
# (default: s10k s100k pc100k web100k web); KELVOR_THREADS as in the environment.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
a="$(cd "${1:?usage: compare_designs.sh BUILD_A BUILD_B [designs]}" && pwd)"
b="$(cd "${2:?usage: compare_designs.sh BUILD_A BUILD_B [designs]}" && pwd)"
shift 2
designs=("$@")
[ ${#designs[@]} -gt 0 ] || designs=(s10k s100k pc100k web100k web)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

generate() {
    case "$1" in
        s10k) python3 "$here/gen_ratings.py" --observations 10000 --out "$2" ;;
        s100k) python3 "$here/gen_ratings.py" --observations 100000 --out "$2" ;;
        pc100k) python3 "$here/gen_ratings.py" --observations 100000 --out "$2" &&
                    sed -i 's/^Models = ?,?,?,R4/Models = ?,?,#,R4/' "$2/spec.txt" ;;
        web100k) python3 "$here/gen_ratings.py" --design web --per-examinee 4 --examinees 5000 --raters 50 \
                     --observations 100000 --out "$2" ;;
        web) python3 "$here/gen_ratings.py" --design web --per-examinee 5 --examinees 20000 --raters 200 --out "$2" ;;
        ring) python3 "$here/gen_ratings.py" --examinees 20000 --raters 200 --out "$2" ;;
        *) echo "unknown design: $1" >&2; exit 2 ;;
    esac
}

undated() {
    sed -E -e 's/[0-9]{1,2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' \
        -e 's/(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* [0-9]{1,2},? [0-9]{4}/DATE/g' \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}/DATE/g' -e 's/Analyzed in time of .*/Analyzed in time of T/' \
        -e "s#$work/[a-z0-9]*/[ab]#RUN#g" "$1"
}

for d in "${designs[@]}"; do
    generate "$d" "$work/$d/data" >/dev/null
    for side in a b; do
        build=$a
        [ $side = b ] && build=$b
        mkdir -p "$work/$d/$side"
        cp "$work/$d/data/spec.txt" "$work/$d/data/data.txt" "$work/$d/$side/"
        (cd "$work/$d/$side" && "$build/analysis/app/minikel" spec.txt out.txt anchors.txt BATCH=Y \
            >screen.txt 2>&1 </dev/null || true)
        for f in out.txt anchors.txt screen.txt; do undated "$work/$d/$side/$f" >"$work/$d/$side/$f.n"; done
    done
    lines=$(diff "$work/$d/a/out.txt.n" "$work/$d/b/out.txt.n" | grep -c '^<' || true)
    screen=$(diff "$work/$d/a/screen.txt.n" "$work/$d/b/screen.txt.n" | grep -c '^<' || true)
    # The largest difference between two numbers at the same place of the anchor files.
    anchor=$(python3 - "$work/$d/a/anchors.txt.n" "$work/$d/b/anchors.txt.n" <<'PY'
import re, sys
a, b = (open(p).read().split("\n") for p in sys.argv[1:3])
worst = 0.0
if len(a) != len(b):
    print("lines differ"); sys.exit()
for x, y in zip(a, b):
    nx, ny = re.findall(r"-?\d*\.\d+|-?\d+", x), re.findall(r"-?\d*\.\d+|-?\d+", y)
    if len(nx) != len(ny):
        print("fields differ"); sys.exit()
    for u, v in zip(nx, ny):
        worst = max(worst, abs(float(u) - float(v)))
print("%.1E" % worst if worst else "0")
PY
)
    iters_a=$(grep -c '^| JMLE' "$work/$d/a/out.txt" || true)
    iters_b=$(grep -c '^| JMLE' "$work/$d/b/out.txt" || true)
    if [ "$lines" = 0 ] && [ "$screen" = 0 ] && [ "$anchor" = 0 ]; then
        echo "$d: same (report, anchor file, screen; $iters_a JMLE iterations)"
    else
        echo "$d: report lines differing $lines, screen lines $screen, anchor file largest difference $anchor," \
             "JMLE iterations $iters_a / $iters_b"
        diff "$work/$d/a/out.txt.n" "$work/$d/b/out.txt.n" | head -20 || true
    fi
done
