# Shared by the screenshot scripts (sourced, not run): the X server, the
# window manager and the capture tools they need.

# Installs Xvfb, openbox (a window manager, so that windows are framed,
# placed and maximised as on a desktop), ImageMagick's import, xdotool (to
# resize a window) and xclip (to read the clipboard) when any is missing.
install_capture_tools() {
    need=""
    command -v Xvfb >/dev/null 2>&1 || need="$need xvfb"
    command -v openbox >/dev/null 2>&1 || need="$need openbox"
    command -v import >/dev/null 2>&1 || need="$need imagemagick"
    command -v xdotool >/dev/null 2>&1 || need="$need xdotool"
    command -v xclip >/dev/null 2>&1 || need="$need xclip"
    if [ -n "$need" ]; then
        sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update
        $sudo apt-get install -y --no-install-recommends $need
    fi
}

# The scale the pictures are taken at: QT_SCALE_FACTOR when set (2 for
# 200 %), else 1; the pictures go to build/screenshots, or to
# build/screenshots-x2 at 200 %, unless SHOTS_DIR names a folder.
shotscale=${QT_SCALE_FACTOR:-1}
shotsuffix=""
[ "$shotscale" = 1 ] || shotsuffix="-x$shotscale"

# Starts Xvfb on display $1 (SHOTS_SCREEN, default 1280x900x24) with openbox
# on it and sets xvfb and windowmanager to their process ids.
start_xvfb() {
    Xvfb "$1" -screen 0 "${SHOTS_SCREEN:-1280x900x24}" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=$1 openbox >/dev/null 2>&1 &
    windowmanager=$!
    sleep 1
}

# Ends the window manager and the X server start_xvfb started.
stop_xvfb() {
    [ -n "${windowmanager:-}" ] && kill "$windowmanager" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
