#!/bin/sh
# Takes pictures of Minikel's windows as a newcomer meets them, with the
# bundled example: installs Xvfb, a capture tool and xdotool when missing,
# runs minikel under Xvfb with the default report-name prompt and saves, in
# build/screenshots/:
#   report-prompt.png  the report-name prompt offering its default name
#   main-window.png    the main window after the run
#   request-form.png   the Table 8 request form
#   form-message.png   the same form with its message box
# It ends its own minikel and Xvfb by process id. Not part of CI. Run from
# the repository after building; DISPLAY_NUMBER picks the display (":62").
# QT_SCALE_FACTOR=2 takes them at 200 % into build/screenshots-x2, and
# SHOTS_SCREEN the screen's size (1280x900x24). Last, with extra
# specifications asked for and the specification named on the command line,
# the Extra Specifications prompt over the main window (extra-prompt.png).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
minikel=$build/analysis/app/minikel
[ -x "$minikel" ] || { echo "Build minikel first: $minikel" >&2; exit 1; }

. "$root/scripts/xvfbshots.sh"
install_capture_tools
shots=${SHOTS_DIR:-$build/screenshots$shotsuffix}

work=$(mktemp -d)
mkdir -p "$work/config/kelvor" "$shots"
cp "$root/examples/essays.txt" "$work/"
# A private settings folder: the report-name prompt as by default, no extra
# specifications, no editor window, nothing asked at exit.
printf 'Xtraask = N\r\nEditor = /bin/true\r\nCloseonexit = N\r\n' > "$work/config/kelvor/kelvor.ini"

display=${DISPLAY_NUMBER:-:$((60 + $$ % 10))}
start_xvfb "$display"
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

export DISPLAY=$display
(cd "$work" && XDG_CONFIG_HOME=$work/config exec "$minikel" essays.txt) &
app=$!

# Waits (bounded) for a window whose title matches; prints its id.
window() {
    tries=0
    while [ $tries -lt 60 ]; do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        kill -0 "$app" 2>/dev/null || { echo "minikel ended early" >&2; exit 1; }
        sleep 0.5
        tries=$((tries + 1))
    done
    echo "No window named $1" >&2
    exit 1
}
shot() {
    sleep 1
    import -window root "$shots/$1"
    echo "Saved $shots/$1"
}

# The report-name prompt offers essays.out.txt; Enter takes it.
prompt=$(window "What is the Report Output file name")
shot report-prompt.png
xdotool windowfocus "$prompt" 2>/dev/null || true
xdotool key --window "$prompt" Return

# The report is complete once the run announces it.
tries=0
while [ $tries -lt 120 ]; do
    if [ -s "$work/essays.out.txt" ] && grep -q "Table 7" "$work/essays.out.txt" 2>/dev/null; then break; fi
    kill -0 "$app" 2>/dev/null || { echo "minikel ended early" >&2; exit 1; }
    sleep 0.5
    tries=$((tries + 1))
done
main=$(window "^essays.txt")
shot main-window.png

# Output Tables > Table 8 (Alt+T, the fifth item).
xdotool windowfocus "$main" 2>/dev/null || true
xdotool key alt+t
sleep 0.5
xdotool key Down Down Down Down Return
form=$(window "Table 8 Request")
shot request-form.png
# Nothing to show: untick the three subtables, then "Output to Screen".
for y in 287 313 339; do
    xdotool mousemove --window "$form" $((18 * shotscale)) $((y * shotscale)) click 1
    sleep 0.2
done
xdotool mousemove --window "$form" $((351 * shotscale)) $((218 * shotscale)) click 1
window "^Table 8: F1 for Help" >/dev/null
shot form-message.png

kill "$app"
wait "$app" 2>/dev/null || true
app=""

# Extra specifications asked for, the specification named on the command
# line: the prompt opens over the main window, not in the screen's corner.
printf 'Xtraask = Y\r\nEditor = /bin/true\r\nCloseonexit = N\r\n' > "$work/config/kelvor/kelvor.ini"
(cd "$work" && XDG_CONFIG_HOME=$work/config exec "$minikel" essays.txt) &
app=$!
window "Extra Specifications" >/dev/null
shot extra-prompt.png
kill "$app"
wait "$app" 2>/dev/null || true
app=""
