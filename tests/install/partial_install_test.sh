#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the terminal game alone and the window game alone, as a packager splitting them would,
# and checks that each install holds every file its program reads (install_test.sh).
# Usage: partial_install_test.sh CMAKE SOURCE_DIRECTORY WORK_DIRECTORY HELP_TEXT ENGLISH_HELP_TEXT
set -euo pipefail

cmake=$1
source=$2
work=$3
here=$(dirname "$0")

# build PROGRAM TERMINAL WINDOW: a build of that program alone, with the tests off, compiled
# without optimisation: the install is what is tested, and that builds quicker.
build() {
  local directory=$work/only-$1
  "$cmake" -S "$source" -B "$directory" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DKESTROM_TERMINAL="$2" -DKESTROM_WINDOW="$3" >/dev/null
  "$cmake" --build "$directory" >/dev/null
  bash "$here/install_test.sh" "$cmake" "$directory" "$4" "$5" "$1"
}

build kestrom ON OFF "$4" "$5"
build kestrom-window OFF ON "$4" "$5"
