# Shared by the screenshot scripts (sourced, not run): the X server and the
# capture tool they need.

# Installs Xvfb, ImageMagick's import, xdotool (to resize a window) and
# xclip (to read the clipboard) when any is missing.
install_capture_tools() {
    need=""
    command -v Xvfb >/dev/null 2>&1 || need="$need xvfb"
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

# Starts Xvfb on display $1 and sets xvfb to its process id.
start_xvfb() {
    Xvfb "$1" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
}
