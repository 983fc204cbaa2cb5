#!/usr/bin/env bash
# Installs the Debian packages kestrom needs to build and test, where they are missing.
# Checks with pkg-config and command lookups; installs with apt-get as root or through sudo.
set -euo pipefail

missing=()
need_command() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_library() { pkg-config --exists "$1" 2>/dev/null || missing+=("$2"); }

need_command pkg-config pkg-config
need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
need_command make make
need_command tmux tmux
need_library ncursesw libncurses-dev
need_library gtest libgtest-dev
need_command clang++ clang
# libFuzzer's runtime, for the fuzz targets (make fuzz, and their short runs in make test):
[ -e "$(clang++ -print-runtime-dir 2>/dev/null)/libclang_rt.fuzzer-$(uname -m).a" ] || missing+=(libclang-rt-dev)
need_library sdl2 libsdl2-dev
# The locale the end-to-end tests run under comes with libc; terminfo for tmux-256color:
[ -e /usr/share/terminfo/t/tmux-256color ] || [ -e /lib/terminfo/t/tmux-256color ] || missing+=(ncurses-base)

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# pkg-config itself may be what is missing: then every library looks missing too; that is fine,
# apt-get skips what is already installed.
echo "kestrom: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "kestrom: these packages are missing: ${missing[*]}" >&2
  echo "kestrom: run as root or install sudo, or install them yourself with apt-get." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
