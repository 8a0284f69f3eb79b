#!/bin/sh
# Renders the chart sheets of every chart code to PNG pictures with
# LibreOffice, to look at them by eye (not part of the test run). The
# workbooks are the ones the chart tests of sheetlink_tests make: each test
# runs alone with its scratch folder kept (KELVOR_KEEP_SCRATCH), and the
# pictures are named after the test, the workbook and the page (one page per
# sheet).
# Usage: scripts/render_charts.sh [build folder] [output folder] [test filter]
# Needs: libreoffice-calc-nogui (soffice) and poppler-utils (pdftoppm).
set -eu
build=${1:-build}
out=${2:-chart-pictures}
filter=${3:-Code*:Comparison*:Keyform*:Fitcharts*:Alley*:Cluster*}
tests=$(cd "$build/tests/tools/sheetlink" && pwd)/sheetlink_tests
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/scratch" "$out"/*.png "$out"/*.pdf
"$tests" --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}' |
while read -r test; do
    folder="$out/scratch/$test"
    mkdir -p "$folder"
    TMPDIR="$folder" KELVOR_KEEP_SCRATCH=1 KELVOR_UNATTENDED=1 "$tests" --gtest_filter="$test" >"$folder.log" 2>&1 || true
    # The workbooks the test handed over, each a PDF of its sheets, each page a PNG.
    find "$folder" -name '*.xlsx' | sort | while read -r book; do
        name=$(echo "$test-$(basename "$book" .xlsx)" | tr './' '__')
        cp "$book" "$out/$name.xlsx"
        soffice --headless --convert-to pdf --outdir "$out" "$out/$name.xlsx" >/dev/null 2>&1 || continue
        pdftoppm -png -r 50 "$out/$name.pdf" "$out/$name"
        rm -f "$out/$name.xlsx" "$out/$name.pdf"
    done
done
ls "$out"/*.png
