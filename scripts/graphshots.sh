#!/bin/sh
# Pictures of plotmill64's graph window, one per graph-type code 1-13, on the
# essays example's first facet (elements with empirical curves), with what
# plotdump reads from the same file beside each, and plotdump's charts of the
# empirical graphs (buttons 4, 20, 22 and 26) unsmoothed and smoothed
# (plotmill64-buttonN-rhoR.txt). Installs Xvfb and a capture
# tool when missing, writes the hand-over fixtures with makehandover, starts
# plotmill64 under Xvfb per code, saves build/screenshots/plotmill64-codeN.png
# and .txt, and ends its own processes by their ids. Not part of CI. Run from
# the repository after building plotmill64, makehandover and plotdump.
#   GRAPHSHOTS_DISPLAY=:75 scripts/graphshots.sh      # the X display to use
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
plotmill64=$build/analysis/app/plotmill64
makehandover=$build/tests/tools/graphs/makehandover
plotdump=$build/tests/tools/graphs/plotdump
shots=$build/screenshots
fixture=${GRAPHSHOTS_FIXTURE:-essays-facet1}
for program in "$plotmill64" "$makehandover" "$plotdump"; do
    [ -x "$program" ] || { echo "Build it first: $program" >&2; exit 1; }
done

. "$root/scripts/xvfbshots.sh"
install_capture_tools

work=$(mktemp -d)
mkdir -p "$shots"
"$makehandover" "$work" >/dev/null
file=$work/$fixture.txt

app=""
xvfb=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
display=${GRAPHSHOTS_DISPLAY:-:$((90 + $$ % 9))}
start_xvfb "$display"

for button in 4 20 22 26; do
    for rho in 0 1; do
        "$plotdump" --press "$button" --rho "$rho" 1 "$file" > "$shots/plotmill64-button$button-rho$rho.txt" 2>&1 || true
        echo "Saved $shots/plotmill64-button$button-rho$rho.txt"
    done
done

for code in 1 2 3 4 5 6 7 8 9 10 11 12 13; do
    "$plotdump" "$code" "$file" > "$shots/plotmill64-code$code.txt" 2>&1 || true
    DISPLAY=$display XDG_CONFIG_HOME=$work/config "$plotmill64" "$code" "$file" &
    app=$!
    sleep 2
    kill -0 "$app" 2>/dev/null || { echo "plotmill64 $code ended early" >&2; exit 1; }
    DISPLAY=$display import -window root "$shots/plotmill64-code$code.png"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
    echo "Saved $shots/plotmill64-code$code.png"
done
