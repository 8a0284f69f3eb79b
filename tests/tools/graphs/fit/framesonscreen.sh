#!/bin/sh
# The graph windows' frames under a window manager: plotmill32, plotmill64 and
# Minikel's built-in graph window ("Original", shown by originalshot) opened on
# Xvfb with openbox at 1366x768, and at 2560x1440 with QT_SCALE_FACTOR=2. Each
# window's frame, title bar included, lies within the screen; where the
# window cannot hold its controls it fills the screen's height (and scrolls
# them). Skipped (status 77) without
# Xvfb, openbox, xdotool, xprop or xwininfo, or when the X server cannot start.
#   framesonscreen.sh PLOTMILL32 PLOTMILL64 ORIGINALSHOT HANDOVER-FILE
# KELVOR_FRAME_DISPLAYS names the two X displays (":73 :74").
set -u

[ $# -eq 4 ] || { echo "usage: framesonscreen.sh PLOTMILL32 PLOTMILL64 ORIGINALSHOT HANDOVER-FILE" >&2; exit 2; }
plotmill32=$1 plotmill64=$2 originalshot=$3 file=$4
for tool in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done

work=$(mktemp -d)
xvfb="" windowmanager="" app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$windowmanager" ] && kill "$windowmanager" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$work/config/kelvor"
printf 'Editor = /bin/true\r\n' > "$work/config/kelvor/kelvor.ini"
failures=0

# Starts Xvfb on display $1 with a screen of $2 pixels and openbox on it.
startscreen() {
    Xvfb "$1" -screen 0 "$2x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    tries=0
    until DISPLAY=$1 xdpyinfo >/dev/null 2>&1 || DISPLAY=$1 xprop -root >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ $tries -gt 50 ] || ! kill -0 "$xvfb" 2>/dev/null; then
            echo "Xvfb $1 did not start: skipped"
            exit 77
        fi
        sleep 0.1
    done
    DISPLAY=$1 openbox >/dev/null 2>&1 &
    windowmanager=$!
    sleep 1
}
stopscreen() {
    kill "$windowmanager" "$xvfb" 2>/dev/null
    wait "$windowmanager" "$xvfb" 2>/dev/null
    windowmanager="" xvfb=""
}

# The visible window of process $2 on display $1 once the window manager has
# framed it (bounded wait); "" when none came.
framedwindow() {
    tries=0
    while [ $tries -lt 200 ]; do
        for id in $(DISPLAY=$1 xdotool search --onlyvisible --pid "$2" 2>/dev/null); do
            if DISPLAY=$1 xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
                # The window settles where its program fits it after framing.
                sleep 1
                echo "$id"
                return
            fi
        done
        kill -0 "$2" 2>/dev/null || return
        sleep 0.1
        tries=$((tries + 1))
    done
}

# Reads the frame of window $2 on display $1 into `frame` and prints what
# is wrong with it on a screen of $3 x $4 pixels ($5 is "fills" where the
# window must fill the screen's height); prints nothing when it is right.
framewhere() {
    info=$(DISPLAY=$1 xwininfo -id "$2" 2>/dev/null)
    x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(echo "$info" | sed -n 's/^ *Width: *//p')
    h=$(echo "$info" | sed -n 's/^ *Height: *//p')
    # left, right, top, bottom
    extents=$(DISPLAY=$1 xprop -id "$2" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//; s/,/ /gp')
    set -- "$1" "$2" "$3" "$4" "$5" $extents
    if [ $# -ne 9 ] || [ -z "$x" ] || [ -z "$w" ]; then
        frame="(unknown)"
        echo "the window went before its frame could be read"
        return
    fi
    left=$((x - $6)) top=$((y - $8)) right=$((x + w + $7)) bottom=$((y + h + $9))
    frame="($left,$top)-($right,$bottom)"
    if [ $left -lt 0 ] || [ $top -lt 0 ] || [ $right -gt "$3" ] || [ $bottom -gt "$4" ]; then
        echo "the frame leaves the screen"
    elif [ "$5" = fills ] && [ $bottom -lt $(($4 - 4)) ]; then
        echo "the window does not fill the screen's height"
    fi
}

# Checks the frame of the window of the program started as "$4 ..." on
# display $1 with a screen of $2 x $3 pixels; $5 names it; $6 is "fills"
# where the window cannot hold its controls.
check() {
    display=$1 width=$2 height=$3 command=$4 what=$5 fills=$6
    # Its own temporary folder inside ours: a window ended by kill leaves
    # nothing behind.
    DISPLAY=$display XDG_CONFIG_HOME=$work/config TMPDIR=$work sh -c "exec $command" >/dev/null 2>&1 &
    app=$!
    id=$(framedwindow "$display" "$app")
    if [ -z "$id" ]; then
        echo "FAIL $what: no window"
        failures=$((failures + 1))
    else
        # The program fits its window once the frame is known; on a busy
        # machine that may take a while, so the frame is read until it is
        # where it belongs or ten seconds have passed.
        tries=0 problem=""
        while :; do
            problem=$(framewhere "$display" "$id" "$width" "$height" "$fills")
            [ -z "$problem" ] && break
            tries=$((tries + 1))
            [ $tries -ge 50 ] && break
            sleep 0.2
        done
        framewhere "$display" "$id" "$width" "$height" "$fills" >/dev/null
        echo "$what: frame $frame on ${width}x$height"
        if [ -n "$problem" ]; then
            echo "FAIL $what: $problem"
            failures=$((failures + 1))
        fi
    fi
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=""
}

displays=${KELVOR_FRAME_DISPLAYS:-:73 :74}
first=${displays%% *} second=${displays##* }
original="env ORIGINALSHOT_HOLD=60 $originalshot $work/original.png"

# The three windows on display $1, a screen of $2 x $3 pixels named $4; $5
# as check's $6.
onscreen() {
    startscreen "$1" "$2x$3"
    for program in "$plotmill32" "$plotmill64"; do
        check "$1" "$2" "$3" "$program 1 $file" "$(basename "$program") at $4" "$5"
    done
    check "$1" "$2" "$3" "$original" "Original at $4" "$5"
    stopscreen
}

onscreen "$first" 1366 768 1366x768 fits
export QT_SCALE_FACTOR=2
onscreen "$second" 2560 1440 "2560x1440, 200 %" fills

[ $failures -eq 0 ] || exit 1
echo "every frame on the screen"
