#!/usr/bin/env bash
# The golden set: runs Minikel from one build on fixed cases and keeps every
# report, output file and exit status, with the dated parts taken out, so that
# two builds can be compared byte for byte:
#   scripts/golden.sh BUILD OUTDIR            # e.g. build /tmp/golden-before
#   diff -r /tmp/golden-before /tmp/golden-after
# Each case runs in its own folder under OUTDIR/<case>/ from a copy of the
# bundled example; status.txt holds the exit status, stdout.txt/stderr.txt
# what the run printed. Workbooks are unpacked part by part, .sav files keep
# everything but their dated header bytes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: golden.sh BUILD OUTDIR}" && pwd)
out=${2:?usage: golden.sh BUILD OUTDIR}
minikel="$build/analysis/app/minikel"
[ -x "$minikel" ] || { echo "no minikel in $build" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Dates, times and run-local folders vary from run to run.
normalise() {
    sed -E -e 's/[0-9]{1,2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' \
        -e 's/(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* [0-9]{1,2},? [0-9]{4}/DATE/g' \
        -e 's/[0-9]{1,2}[- ](Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*[- ][0-9]{2,4}/DATE/g' \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}/DATE/g' \
        -e 's#/tmp/[A-Za-z0-9._-]*kelvor[A-Za-z0-9._-]*#TMPDIR#g' \
        -e "s#$out#OUT#g" \
        -e "s/Analyzed in time of .*/Analyzed in time of T/"
}

# Keep a comparable copy of each file a case wrote.
keep() {
    local dir=$1
    local f
    for f in "$dir"/*; do
        [ -f "$f" ] || continue
        case "$f" in
        *.xlsx)
            mkdir -p "$f.parts"
            (cd "$f.parts" && unzip -qo "$f" && rm -f docProps/core.xml)
            rm -f "$f" ;;
        *.sav)
            # The header holds the creation date and time, the label the run's.
            perl -0777 -pe 's/\d\d:\d\d:\d\d/HH:MM:SS/g; s/\d{4}-\d\d-\d\d/YYYY-MM-DD/g;
                s/\d\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d\d/DD MMM YY/g' "$f" >"$f.nodate"
            rm -f "$f" ;;
        */simulated*)
            # Drawn from a generator seeded by the time of day: keep the design.
            sed -E 's/,[0-9]+ ;/,X ;/' "$f" | normalise >"$f.n" && mv "$f.n" "$f" ;;
        *.rda | *.rds) ;;
        *)
            if grep -qI . "$f" 2>/dev/null; then normalise <"$f" >"$f.n" && mv "$f.n" "$f"; fi ;;
        esac
    done
}

# run CASE SPECFILE ARGS...: one Minikel batch run in OUTDIR/CASE.
run() {
    local name=$1 spec=$2
    shift 2
    local dir="$out/$name"
    mkdir -p "$dir"
    cp "$root/examples/essays.txt" "$dir/essays.txt"
    [ "$spec" = essays.txt ] || cp "$spec" "$dir/"
    (cd "$dir" && HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
        "$minikel" "$(basename "$spec")" "$@" BATCH=Y >stdout.txt 2>stderr.txt </dev/null
     echo $? >status.txt)
    rm -rf "$dir/home"
    keep "$dir"
}

run essays essays.txt essays.out.txt anchor.txt residuals.txt graph.txt \
    Scorefile=scores.txt Simulated=simulated.txt
run webpage essays.txt essays.out.htm "" "" "" ASCII=W
run ascii essays.txt essays.out.txt ASCII=Y
run nonascii essays.txt essays.out.txt ASCII=N
# The bias runs: the example with its Models= line changed.
variant() { sed "s/^Models = .*/Models = $2/" "$root/examples/essays.txt" >"$out/$1"; }
variant bias-raters.txt '?,?B,?B,R5'
variant bias-persons.txt '?B,?,?B,R5'
run bias-raters "$out/bias-raters.txt" bias-raters.out.txt
run bias-persons "$out/bias-persons.txt" bias-persons.out.txt
rm -f "$out"/bias-*.txt
run xlsx essays.txt essays.out.txt "" residuals.xlsx Scorefile=scores.xlsx
run sav essays.txt essays.out.txt "" residuals.sav Scorefile=scores.sav
run rda essays.txt essays.out.txt "" residuals.rda graph.rda Scorefile=scores.rda
run umean essays.txt essays.out.txt "" "" graph.txt "Umean=50,10" Udecimals=1 Scorefile=scores.txt
run symmetric "$root/tests/fixtures/symmetric10x5.txt" symmetric.out.txt anchor.txt
# The anchor file the first case wrote, analysed again.
run anchored "$out/essays/anchor.txt" anchored.out.txt
echo "golden set written to $out"
