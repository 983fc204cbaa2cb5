#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages a kestrom target needs, where they are missing:
#   install-deps.sh          what `make play` needs: the compiler and the build tools, ncursesw, SDL2
#   install-deps.sh test     that, and what `make test` needs besides (GoogleTest, tmux, clang...)
#   install-deps.sh web      that, and what `make web` needs besides (Emscripten, Node)
#   install-deps.sh deb      that, and what `make deb` needs besides (debhelper, lintian...)
# The play group is always installed; groups named as arguments come on top. Each package is one
# `need` line below: its group, how to tell it is there, and the Debian package that brings it.
# Installs with apt-get as root or through sudo.
set -euo pipefail

asked=" play $* "
known=" "
missing=()

# need GROUP command NAME PACKAGE       NAME is found along PATH
# need GROUP library MODULE PACKAGE     pkg-config knows MODULE
# need GROUP file PATH[:PATH...] PACKAGE  one of the paths exists
need() {
  local group=$1 kind=$2 what=$3 package=$4
  [[ $known == *" $group "* ]] || known+="$group "
  [[ $asked == *" $group "* ]] || return 0
  case $kind in
    command) command -v "$what" >/dev/null 2>&1 && return ;;
    library) pkg-config --exists "$what" 2>/dev/null && return ;;
    file)
      local path
      IFS=: read -ra paths <<<"$what"
      for path in "${paths[@]}"; do [ -e "$path" ] && return; done ;;
  esac
  missing+=("$package")
}

need play command g++ g++
need play command make make
need play command cmake cmake
need play command ninja ninja-build
need play command pkg-config pkg-config
need play library ncursesw libncurses-dev
need play library sdl2 libsdl2-dev
# The window game's font, read with zlib (the icons are drawn from it at build time too):
need play library zlib zlib1g-dev
need play file /usr/share/consolefonts/cp866-8x16.psf.gz console-data
# msgfmt compiles the catalogues of the game's texts:
need play command msgfmt gettext

need test library gtest libgtest-dev
need test command tmux tmux
# terminfo for tmux-256color, the terminal the end-to-end tests run in:
need test file /lib/terminfo/t/tmux-256color:/usr/share/terminfo/t/tmux-256color ncurses-base
need test command clang++ clang
# clang-tidy's checks and clang-format's layout of the product's sources (make lint, and make test):
need test command clang-tidy clang-tidy
need test command clang-format clang-format
# the sources of the locales the end-to-end tests compile when the system lacks them:
need test file /usr/share/i18n/locales/en_US locales
# The window game's tests: a virtual X display, keys typed into it on a Russian layout, Xlib:
need test command Xvfb xvfb
need test command xdotool xdotool
need test command setxkbmap x11-xkb-utils
need test library x11 libx11-dev
# libFuzzer's runtime, for the fuzz targets (make fuzz, and their short runs in make test):
need test file "$(clang++ -print-runtime-dir 2>/dev/null)/libclang_rt.fuzzer-$(uname -m).a" libclang-rt-dev
# the 32-bit C and C++ libraries, for the font parser's fuzz target in 32 bits (the page's size_t):
[ "$(uname -m)" != x86_64 ] || need test file "$(g++ -m32 -print-file-name=libstdc++.so 2>/dev/null)" g++-multilib
# The web page's tests run in headless Chromium:
need test command chromium chromium
# The install test checks the menu entry and the AppStream file with the desktop's own tools:
need test command desktop-file-validate desktop-file-utils
need test command appstreamcli appstream

# make web: Emscripten builds the page; it and the page's tests run with Node.
need web command em++ emscripten
need web command node nodejs
# the page's code is bundled and minified at build time, so that the first visit stays small:
need web command esbuild esbuild
# and what travels gzipped is gzipped by Zopfli, which packs a twentieth tighter than gzip -9:
need web command zopfli zopfli
# the page's tests take axe-core from npm:
need web command npm npm

# make deb: Debian's own tools build the package and check it.
need deb command dh debhelper
# the package's build runs the unit tests:
need deb library gtest libgtest-dev
need deb command dpkg-buildpackage dpkg-dev
need deb command lintian lintian
# make dist archives the tracked files with git; make deb-test runs the packages' tests:
need deb command git git
need deb command autopkgtest autopkgtest
# make deb-clean-test makes a clean Debian system to build and install the packages in:
need deb file /usr/sbin/debootstrap debootstrap

for group in $asked; do
  if [[ $known != *" $group "* ]]; then
    echo "kestrom: no such group of packages: $group (there are:$known)" >&2
    exit 2
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# pkg-config itself may be what is missing: then every library looks missing too; that is fine,
# apt-get skips what is already installed.
source "$(dirname "$0")/as_root.sh"
if ! find_as_root; then
  echo "kestrom: these packages are missing: ${missing[*]}" >&2
  echo "kestrom: run as root or install sudo, or install them yourself with apt-get." >&2
  exit 1
fi
echo "kestrom: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
