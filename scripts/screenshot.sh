#!/bin/sh
# Takes a picture of Minikel's main window after a run of the bundled example:
# installs Xvfb and a capture tool when missing, runs minikel under Xvfb with
# the extra-specification prompt switched off, waits for the report, saves
# build/screenshots/main-window.png and ends its own minikel by process id.
# Not part of CI. Run from the repository after building.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
minikel=$build/analysis/app/minikel
shots=$build/screenshots
[ -x "$minikel" ] || { echo "Build minikel first: $minikel" >&2; exit 1; }

. "$root/scripts/xvfbshots.sh"
install_capture_tools

work=$(mktemp -d)
mkdir -p "$work/config/kelvor" "$shots"
cp "$root/examples/essays.txt" "$work/"
# A private settings folder: no prompt, no editor window, nothing asked at exit.
printf 'Xtraask = N\r\nEditor = /bin/true\r\nCloseonexit = N\r\n' > "$work/config/kelvor/kelvor.ini"

display=:$((90 + $$ % 9))
start_xvfb "$display"
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

(cd "$work" && DISPLAY=$display XDG_CONFIG_HOME=$work/config exec "$minikel" essays.txt out.txt) &
app=$!

# The report is complete once the run announces it.
tries=0
while [ $tries -lt 120 ]; do
    if [ -s "$work/out.txt" ] && grep -q "Table 7" "$work/out.txt" 2>/dev/null; then break; fi
    kill -0 "$app" 2>/dev/null || { echo "minikel ended early" >&2; exit 1; }
    sleep 0.5
    tries=$((tries + 1))
done
sleep 2
DISPLAY=$display import -window root "$shots/main-window.png"
kill "$app"
wait "$app" 2>/dev/null || true
app=""
echo "Saved $shots/main-window.png"
