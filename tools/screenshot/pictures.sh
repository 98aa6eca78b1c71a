#!/bin/sh
# Makes the README's pictures from real runs: ko with a split window, a
# mark and the Window menu open, and MOSK on the project's own tree. Each
# program runs in a pseudo-terminal of 25x80 through libvterm; its cells are
# drawn with the VGA console font into docs/images/*.png.
#
#   sh tools/screenshot/pictures.sh [BUILD]      (make screenshots)
#
# Needs the console fonts (console-setup-linux) and zlib (zlib1g-dev): as
# root it installs them through apt-get, otherwise it prints the command.
set -e
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
FONT=/usr/share/consolefonts/Uni2-VGA16.psf.gz

PKGS=""
[ -f "$FONT" ] || PKGS="$PKGS console-setup-linux"
[ -f /usr/include/zlib.h ] || PKGS="$PKGS zlib1g-dev"
if [ -n "$PKGS" ]; then
    if [ "$(id -u)" = 0 ]; then
        echo "Installing:$PKGS"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq >/dev/null 2>&1 || true
        apt-get install -y -qq $PKGS >/dev/null
    else
        echo "Missing packages. Run:  sudo apt-get install$PKGS" >&2
        exit 1
    fi
fi

TOOL=$BUILD/tools/screenshot/screenshot
# The tool is built only where zlib was found when the build was set up.
[ -x "$TOOL" ] || cmake -S "$ROOT" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target screenshot ko MOSK >/dev/null
BIN=$(cd "$BUILD/bin" && pwd)
TOOL=$(cd "$(dirname "$TOOL")" && pwd)/screenshot

WORK=$(mktemp -d /tmp/ko-XXXXXX)
trap 'rm -rf "$WORK"' EXIT INT TERM
# The project's own files as committed (no build output, nothing private),
# and a home of their own so no options or macros of the user change them.
mkdir -p "$WORK/ko" "$WORK/home"
if git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$ROOT" archive HEAD | tar -x -C "$WORK/ko"
else
    (cd "$ROOT" && tar -c --exclude=./build --exclude='./build-*' .) | tar -x -C "$WORK/ko"
fi
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$ROOT/docs/images"

# The editor: the welcome text above, a source file below (Alt+V splits at
# the cursor, Alt+= shows the next file), three lines marked, the Window
# menu open and the mouse on its first item.
"$TOOL" --font "$FONT" --dir "$WORK/ko" \
    --keys '{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Alt+V}{Alt+=}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Shift+Down}{Shift+Down}{Shift+Down}{Shift+Right}{Alt+W}{mouse 2 22}' \
    "$ROOT/docs/images/ko-editor.png" -- "$BIN/ko" docs/welcome.txt common/platform/timer.cpp

# The directory tool on the source tree: two entries marked, the bar on a
# folder, sorted by extension, the mouse on the View button.
"$TOOL" --font "$FONT" --dir "$WORK/ko" \
    --keys '{End}{Up}+{Up}{Up}+{Home}{Down}{Down}{Down}{F8}{mouse 14 55}' \
    "$ROOT/docs/images/mosk.png" -- "$BIN/MOSK"

echo "made docs/images/ko-editor.png and docs/images/mosk.png"
