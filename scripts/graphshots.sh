#!/bin/sh
# Pictures of plotmill64's graph window, one per graph-type code 1-13, on the
# essays example's first facet (elements with empirical curves), with what
# plotdump reads from the same file beside each, plotdump's charts of the
# empirical graphs (buttons 4, 20, 22 and 26) unsmoothed and smoothed
# (plotmill64-buttonN-rhoR.txt), then the first graph in a window widened and
# heightened by 100 pixels (plotmill64-code1-wide.png) and in one dragged to
# its smallest size (plotmill64-code1-tiny.png), the window's own windows and
# dialogs, and the curve-selection windows with graph types 12 and 13 on a
# file with DIF classes (plotmill64-multicc*, -nudif*, -type1[23]-dif). Installs Xvfb and the capture
# tools when missing, writes the hand-over fixtures with makehandover, starts
# plotmill64 under Xvfb per code, saves build/screenshots/plotmill64-codeN.png
# and .txt, and ends its own processes by their ids. Not part of CI. Run from
# the repository after building plotmill64, makehandover and plotdump.
# Then plotmill32's window per code 1-13 on the same file
# (plotmill32-codeN.png, with plotdump --standard beside it as .txt), after a
# click on its second curve (plotmill32-code1-click.png) and dragged smaller
# than its panel (plotmill32-code1-small.png) and enlarged with the expected
# score ICC (plotmill32-code2-large.png); it needs plotmill32 built.
# Last, Minikel's built-in graph window ("Original") after the essays
# example (minikel-original*.png) and on twelve scales, drawn by originalshot.
#   GRAPHSHOTS_DISPLAY=:65 scripts/graphshots.sh      # the X display to use
#   QT_SCALE_FACTOR=2 SHOTS_SCREEN=3200x2400x24 scripts/graphshots.sh
#       at 200 % (a whole number), into build/screenshots-x2; the clicks
#       follow the scale. On a 1600x1200x24 screen at 200 % the windows
#       open smaller than laid out, to fit, and the clicks miss.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
plotmill64=$build/analysis/app/plotmill64
plotmill32=$build/analysis/app/plotmill32
makehandover=$build/tests/tools/graphs/makehandover
plotdump=$build/tests/tools/graphs/plotdump
fixture=${GRAPHSHOTS_FIXTURE:-essays-facet1}
for program in "$plotmill64" "$plotmill32" "$makehandover" "$plotdump"; do
    [ -x "$program" ] || { echo "Build it first: $program" >&2; exit 1; }
done

. "$root/scripts/xvfbshots.sh"
install_capture_tools
shots=${SHOTS_DIR:-$build/screenshots$shotsuffix}

work=$(mktemp -d)
mkdir -p "$shots"
"$makehandover" "$work" >/dev/null
file=$work/$fixture.txt

app=""
xvfb=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
display=${GRAPHSHOTS_DISPLAY:-:$((60 + $$ % 10))}
start_xvfb "$display"

for button in 4 20 22 26; do
    for rho in 0 1; do
        "$plotdump" --press "$button" --rho "$rho" 1 "$file" > "$shots/plotmill64-button$button-rho$rho.txt" 2>&1 || true
        echo "Saved $shots/plotmill64-button$button-rho$rho.txt"
    done
done

# Starts the graph program $2 (plotmill64 unless given) for code $1 and waits
# for its window.
startgraphs() {
    program=${2:-$plotmill64}
    DISPLAY=$display XDG_CONFIG_HOME=$work/config "$program" "$1" "$file" &
    app=$!
    sleep 2
    kill -0 "$app" 2>/dev/null || { echo "$(basename "$program") $1 ended early" >&2; exit 1; }
}
# Saves the screen as $1 and ends the graph program.
shotandend() {
    DISPLAY=$display import -window root "$shots/$1"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
    echo "Saved $shots/$1"
}
# Resizes plotmill64's visible window to $1 x $2.
resizegraphs() {
    for window in $(DISPLAY=$display xdotool search --onlyvisible --pid "$app"); do
        DISPLAY=$display xdotool windowmove "$window" 0 0 windowsize "$window" $(($1 * shotscale)) $(($2 * shotscale))
    done
    sleep 1
}

for code in 1 2 3 4 5 6 7 8 9 10 11 12 13; do
    "$plotdump" "$code" "$file" > "$shots/plotmill64-code$code.txt" 2>&1 || true
    startgraphs "$code"
    shotandend "plotmill64-code$code.png"
done
startgraphs 1
resizegraphs 930 812
shotandend plotmill64-code1-wide.png
startgraphs 1
resizegraphs 62 64
shotandend plotmill64-code1-tiny.png

# The window's own windows and choices, in one run of code 1: the legend
# shown (button 12), the item list (18), the margin dialog (32), the customize
# dialog (33), the colour dialog (30) and the plot in the grey it picks, and
# the message window of a data copy (16).
# Clicks button $1 of the graph window at its place ($2, $3) in the layout.
clickbutton() {
    DISPLAY=$display xdotool mousemove --window "$graphwindow" $(($2 * shotscale)) $(($3 * shotscale)) click 1
    sleep 1
}
# Clicks at $2, $3 inside the visible window named $1.
clickin() {
    window=$(DISPLAY=$display xdotool search --onlyvisible --name "$1" | head -n 1)
    [ -n "$window" ] || { echo "No window \"$1\"" >&2; return 0; }
    DISPLAY=$display xdotool mousemove --window "$window" $(($2 * shotscale)) $(($3 * shotscale)) click 1
    sleep 1
}
# Saves the screen as $1 and leaves plotmill64 running.
shot() {
    DISPLAY=$display import -window root "$shots/$1"
    echo "Saved $shots/$1"
}
# Starts plotmill64 for code 1 with its window in the screen's corner.
startatcorner() {
    startgraphs 1
    graphwindow=$(DISPLAY=$display xdotool search --onlyvisible --pid "$app" | head -n 1)
    DISPLAY=$display xdotool windowmove "$graphwindow" 0 0
    sleep 1
}
startatcorner
clickbutton 12 708 542
shot plotmill64-legend.png
clickbutton 18 787 157
shot plotmill64-itemlist.png
# The list's heading closes it.
DISPLAY=$display xdotool mousemove --window "$graphwindow" 200 95 click 1
sleep 1
clickbutton 32 708 507
shot plotmill64-margins.png
clickin "Adjust left margin" 125 388
clickbutton 33 787 507
shot plotmill64-customize.png
clickin "Customize the Graph" 125 388
clickbutton 30 787 612
shot plotmill64-colourdialog.png
# Grey typed into the dialog's HTML field, then OK.
clickin "Select a color please" 418 346
DISPLAY=$display xdotool key ctrl+a type "#808080"
DISPLAY=$display xdotool key Return
sleep 1
shot plotmill64-grey.png
clickbutton 16 787 87
shot plotmill64-message.png
kill "$app"
wait "$app" 2>/dev/null || true
app=""

# The exports of graph type 2 (expected and empirical ICC): button 16's data
# text (plotmill64-clipboard-data.txt) and button 15's picture
# (plotmill64-clipboard-picture.png) read back from the clipboard, and button
# 14's files for R (plotmill64-r-*, written unattended, so nothing is started)
# with the plot R draws from them (plotmill64-r-plot.png) when R is there.
KELVOR_UNATTENDED=1 DISPLAY=$display XDG_CONFIG_HOME=$work/config "$plotmill64" 2 "$file" 2>"$work/exports.err" &
app=$!
sleep 2
graphwindow=$(DISPLAY=$display xdotool search --onlyvisible --pid "$app" | head -n 1)
DISPLAY=$display xdotool windowmove "$graphwindow" 0 0
sleep 1
clickbutton 16 787 87
DISPLAY=$display xclip -selection clipboard -o > "$shots/plotmill64-clipboard-data.txt" || true
echo "Saved $shots/plotmill64-clipboard-data.txt"
clickbutton 15 787 52
DISPLAY=$display xclip -selection clipboard -t image/png -o > "$shots/plotmill64-clipboard-picture.png" || true
echo "Saved $shots/plotmill64-clipboard-picture.png"
clickbutton 14 787 17
rfolder=$(sed -n 's/.*: the files for R are in //p' "$work/exports.err" | tail -n 1)
if [ -n "$rfolder" ] && [ -d "$rfolder" ]; then
    cp "$rfolder/.Rprofile" "$shots/plotmill64-r-Rprofile.txt"
    for f in "$rfolder"/ZP*.txt; do cp "$f" "$shots/plotmill64-r-$(basename "$f")"; done
    echo "Saved $shots/plotmill64-r-*"
    if command -v Rscript >/dev/null 2>&1; then
        (cd "$rfolder" && Rscript -e "ggplot2::ggsave('$shots/plotmill64-r-plot.png', gg, width = 7, height = 6)" \
            > "$shots/plotmill64-r-console.txt" 2>&1) || true
        echo "Saved $shots/plotmill64-r-plot.png"
    fi
else
    echo "Button 14 named no folder: $(cat "$work/exports.err")" >&2
fi
kill "$app"
wait "$app" 2>/dev/null || true
app=""

for code in 1 2 3 4 5 6 7 8 9 10 11 12 13; do
    "$plotdump" --standard "$code" "$file" > "$shots/plotmill32-code$code.txt" 2>&1 || true
    startgraphs "$code" "$plotmill32"
    shotandend "plotmill32-code$code.png"
done
# A click on the top of the second curve (-1.8, .67 on the first element's
# graph): its name under the chart in its colour.
startgraphs 1 "$plotmill32"
DISPLAY=$display xdotool mousemove 258 193 click 1 >/dev/null 2>&1 || true
sleep 1
shotandend plotmill32-code1-click.png
startgraphs 1 "$plotmill32"
resizegraphs 600 500
shotandend plotmill32-code1-small.png
startgraphs 2 "$plotmill32"
resizegraphs 1100 900
shotandend plotmill32-code2-large.png

# The curve-selection windows on the one written scale with the DIF classes
# "A" and "B" (onescale-dif): "Multiple ICCs" as it opens, with every curve of
# the item marked, and the type 12 graph its OK draws; "Non-Uniform DIF" as it
# opens, with every row marked, and the type 13 graph. plotdump's charts of the
# same two graphs beside them.
file=$work/onescale-dif.txt
"$plotdump" --multicc 5 --multicc 6 --multicc 7 --multicc 1 1 "$file" > "$shots/plotmill64-type12-dif.txt" 2>&1 || true
"$plotdump" --nudif 5 --nudif 1 1 "$file" > "$shots/plotmill64-type13-dif.txt" 2>&1 || true
echo "Saved $shots/plotmill64-type12-dif.txt and plotmill64-type13-dif.txt"
# Drawn button $2 of the row at ($3 + $4 (n - 1), $5) of window $1, at its centre.
clickdrawn() {
    clickin "$1" $(($3 + $4 * ($2 - 1) + 38)) $(($5 + 17))
}
startatcorner
clickbutton 10 708 437
shot plotmill64-multicc.png
for button in 5 6 7; do clickdrawn "Multiple ICCs" "$button" 20 85 324; done
shot plotmill64-multicc-marked.png
clickdrawn "Multiple ICCs" 1 20 85 324
shot plotmill64-type12-dif.png
clickbutton 17 787 122
shot plotmill64-nudif.png
clickdrawn "Non-Uniform DIF" 5 30 90 304
shot plotmill64-nudif-marked.png
clickdrawn "Non-Uniform DIF" 1 30 90 304
shot plotmill64-type13-dif.png
kill "$app"
wait "$app" 2>/dev/null || true
app=""


# Minikel's Graphs > "Original" after the essays example: the built-in graph
# window on its first graph, then after "Exp+Empirical ICC" and "Prob+Empircal
# Cat. Curves" (minikel-original*.png).
originalshot=$build/tests/tools/graphs/originalshot
if [ -x "$originalshot" ]; then
    DISPLAY=$display XDG_CONFIG_HOME=$work/config "$originalshot" "$shots/minikel-original.png" \
        Command2ExEm "$shots/minikel-original-expemp.png" Command1ProbEmp "$shots/minikel-original-probemp.png"
    # Twelve scales (one per examinee with the first rater, one per task with
    # each other rater): the button shows the ten-line list where it stands
    # (minikel-original-12scales*.png).
    sed 's/^Models = .*$/Models =\n#,1,?,R5\n?,2,#,R5\n?,3,#,R5\n*/' "$root/examples/essays.txt" > "$work/twelve.txt"
    ORIGINALSHOT_SPEC=$work/twelve.txt DISPLAY=$display XDG_CONFIG_HOME=$work/config "$originalshot" \
        "$shots/minikel-original-12scales.png" SelectionButton "$shots/minikel-original-12scales-list.png"
else
    echo "Build originalshot for the built-in window's pictures" >&2
fi
