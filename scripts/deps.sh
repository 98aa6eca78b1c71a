#!/bin/sh
# Installs what a fresh Debian machine lacks for building and testing ko.
# As root it runs apt-get; otherwise it prints the one command to run.
# "deps.sh package": what building and checking the Debian package needs.
PKGS=""
need() { command -v "$1" >/dev/null 2>&1 || PKGS="$PKGS $2"; }
if [ "${1:-}" = package ]; then
    need dpkg-shlibdeps dpkg-dev
    need lintian lintian
    need man man-db
    need strip binutils
    need git git
else
    need cmake cmake
    need ninja ninja-build
    need g++ g++
    need tmux tmux
    need zip zip
    need clang++ clang
    need clang-format clang-format
    [ -f /usr/include/gtest/gtest.h ] || PKGS="$PKGS libgtest-dev"
    [ -f /usr/include/gmock/gmock.h ] || PKGS="$PKGS libgmock-dev"
    [ -f /usr/include/vterm.h ] || PKGS="$PKGS libvterm-dev"
    [ -f /usr/include/zlib.h ] || PKGS="$PKGS zlib1g-dev"
    [ -f /usr/include/utf8proc.h ] || PKGS="$PKGS libutf8proc-dev"
    dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || command -v dpkg >/dev/null 2>&1 || true
fi
[ -z "$PKGS" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    echo "Installing:$PKGS"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null 2>&1 || true
    apt-get install -y -qq $PKGS >/dev/null || { echo "apt-get install failed:$PKGS" >&2; exit 1; }
elif [ "${1:-}" = package ]; then
    # Not fatal: the package test says it is skipped, and why.
    echo "For the Debian package and its test, run:  sudo apt-get install$PKGS" >&2
else
    echo "Missing packages. Run:  sudo apt-get install$PKGS" >&2
    exit 1
fi
