#!/bin/sh
# Installs what a fresh Debian machine lacks for building and testing ko.
# As root it runs apt-get; otherwise it prints the one command to run.
PKGS=""
need() { command -v "$1" >/dev/null 2>&1 || PKGS="$PKGS $2"; }
need cmake cmake
need ninja ninja-build
need g++ g++
need tmux tmux
need zip zip
need clang++ clang
[ -f /usr/include/gtest/gtest.h ] || PKGS="$PKGS libgtest-dev"
[ -f /usr/include/gmock/gmock.h ] || PKGS="$PKGS libgmock-dev"
[ -f /usr/include/vterm.h ] || PKGS="$PKGS libvterm-dev"
[ -f /usr/include/zlib.h ] || PKGS="$PKGS zlib1g-dev"
[ -f /usr/include/utf8proc.h ] || PKGS="$PKGS libutf8proc-dev"
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || command -v dpkg >/dev/null 2>&1 || true
[ -z "$PKGS" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    echo "Installing:$PKGS"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null 2>&1 || true
    apt-get install -y -qq $PKGS >/dev/null || { echo "apt-get install failed:$PKGS" >&2; exit 1; }
else
    echo "Missing packages. Run:  sudo apt-get install$PKGS" >&2
    exit 1
fi
