#!/bin/sh
# graphdumps.sh BUILD OUTDIR: what both graph programs make of every hand-over
# file in tests/fixtures/handover, written by plotdump (BUILD's, or the one
# named by PLOTDUMP) into OUTDIR, one file per run with its exit status at the
# end. Per file: plotmill64 on every graph code, every right-hand button on
# the first graph unsmoothed and smoothed, each slider group's step segments
# and a typed value, the "Multiple ICCs" and "Non-Uniform DIF" actions;
# plotmill32 (--standard) on every graph code and every control. Then each
# file cut short before and after each section marker, and spoilt on the line
# after it, through both start-ups, so the readers' messages are held too.
# Last, the hand-over files the writer makes of the tests' runs (makehandover
# beside plotdump) in OUTDIR/written. `diff -r` of two OUTDIRs made before and
# after a change shows what the change did to the graphs.
#   scripts/graphdumps.sh build /tmp/dumps-before
set -eu

[ $# -eq 2 ] || { echo "usage: graphdumps.sh BUILD OUTDIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
plotdump=${PLOTDUMP:-$1/tests/tools/graphs/plotdump}
out=$2
[ -x "$plotdump" ] || { echo "Build it first: $plotdump" >&2; exit 1; }
fixtures=$root/tests/fixtures/handover
mkdir -p "$out"

# Runs plotdump with the arguments after $1 into OUTDIR/$1, status appended.
dump() {
    target=$out/$1
    shift
    status=0
    "$plotdump" "$@" > "$target" 2>&1 || status=$?
    echo "exit status $status" >> "$target"
}

controls="Command1Prob Command1ProbEmp Command1Emp Command1ProbOpt Command1Opt Command2Ex Command2Em
Command2ExEm Command3 Command4 Command5 Command6 ThurstoneProb Command7 TCCButton TIFButton TRanButton
Next Previous FlipButton JoinButton LegendButton XscaleButton"

for file in "$fixtures"/*.txt; do
    name=$(basename "$file" .txt)
    mkdir -p "$out/$name"
    for code in 1 2 3 4 5 6 7 8 9 10 11 12 13; do
        dump "$name/plotmill64-code$code" "$code" "$file"
        dump "$name/plotmill32-code$code" --standard "$code" "$file"
    done
    for button in $(seq 1 33); do
        for rho in 0 1; do
            dump "$name/plotmill64-button$button-rho$rho" --rho "$rho" --press "$button" 1 "$file"
        done
    done
    # Twice forward and back, so the captions' cycles show.
    dump "$name/plotmill64-buttons-twice" --press 1 --press 1 --press 29 --press 29 --press 13 --press 13 \
        --press 28 --press 28 --press 12 --press 12 --press 2 1 "$file"
    for group in 1 2 3 4 5 6 7 8; do
        dump "$name/plotmill64-group$group" --step "$group" 0 --step "$group" 1 --step "$group" 1 1 "$file"
        dump "$name/plotmill64-group$group-typed" --type "$group" 0.5 1 "$file"
    done
    for action in 1 2 4 5 6 7 8; do
        dump "$name/plotmill64-multicc$action" --multicc "$action" 1 "$file"
    done
    dump "$name/plotmill64-multicc-marked" --multicc 5 --multicc 6 --multicc 7 --multicc 1 1 "$file"
    for action in 1 2 4 5 6; do
        dump "$name/plotmill64-nudif$action" --nudif "$action" 1 "$file"
    done
    dump "$name/plotmill64-nudif-marked" --nudif 5 --nudif 1 1 "$file"
    for control in $controls; do
        dump "$name/plotmill32-$control" --standard --press "$control" 1 "$file"
    done
    dump "$name/plotmill32-controls-twice" --standard --press Next --press Next --press JoinButton \
        --press JoinButton --press FlipButton --press XscaleButton --press XscaleButton --press Previous 1 "$file"
done

# Each file cut before and after each line that opens a section ("12* ...",
# "3B* ..."), and one with a number spoiled right after it.
cuts=$(mktemp -d)
trap 'rm -rf "$cuts"' EXIT INT TERM
for file in "$fixtures"/*.txt; do
    name=$(basename "$file" .txt)
    mkdir -p "$out/$name/cut"
    for line in $(grep -n '^[0-9][0-9]*[A-Z]*\*' "$file" | cut -d: -f1); do
        for keep in $((line - 1)) "$line"; do
            head -n "$keep" "$file" > "$cuts/$name-$keep.txt"
            dump "$name/cut/plotmill64-lines$keep" 1 "$cuts/$name-$keep.txt"
            dump "$name/cut/plotmill32-lines$keep" --standard 1 "$cuts/$name-$keep.txt"
        done
        sed "$((line + 1))s/^.*\$/x?/" "$file" > "$cuts/$name-spoilt$line.txt"
        dump "$name/cut/plotmill64-spoilt$((line + 1))" 1 "$cuts/$name-spoilt$line.txt"
        dump "$name/cut/plotmill32-spoilt$((line + 1))" --standard 1 "$cuts/$name-spoilt$line.txt"
    done
done
# Messages may name the file: the dumps keep its name without its folder.
grep -rlE "$cuts|$fixtures" "$out" 2>/dev/null | while read -r f; do
    sed -i -e "s|$cuts/||g" -e "s|$fixtures/||g" "$f"
done
# The files the writer makes of the tests' runs, when the build has the tool.
makehandover=$(dirname "$plotdump")/makehandover
if [ -x "$makehandover" ]; then
    "$makehandover" "$out/written" > /dev/null
fi
echo "Dumps in $out"
