#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Prints the version the project declares on its project() line in CMakeLists.txt, the one place
# it is written; fails saying so when there is none.
set -e
version=$(sed -n 's/^project(kestrom VERSION \([^ ]*\) .*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[ -n "$version" ] || { echo "kestrom: no project version in CMakeLists.txt" >&2; exit 1; }
echo "$version"
