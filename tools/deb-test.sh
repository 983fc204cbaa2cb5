#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the packages' tests (debian/tests) with autopkgtest's null runner, on this machine: it
# installs the packages of DIRECTORY's .changes and what the tests need with apt, which takes
# root. The games' packages are purged again afterwards, unless they were installed before;
# what the tests leave (the screenshot, the saved game) is kept in DIRECTORY/autopkgtest.
# Usage: tools/deb-test.sh DIRECTORY
set -euo pipefail

directory=$1
changes=$(ls "$directory"/kestrom_*_"$(dpkg --print-architecture)".changes 2>/dev/null) ||
  { echo "kestrom: no packages in $directory: make deb first" >&2; exit 1; }
source "$(dirname "$0")/as_root.sh"  # autopkgtest and dpkg install and remove: as root, or through sudo
find_as_root || { echo "kestrom: the packages' tests install them: run as root or install sudo" >&2; exit 1; }
packages=(kestrom kestrom-window kestrom-data)
installed=$( (dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true) |
            awk '$1 == "ii" { print $2 }')  # dpkg-query fails when one of them is unknown
purge() {
  local package purged=()
  for package in "${packages[@]}"; do
    grep -qx "$package" <<<"$installed" || purged+=("$package")
  done
  "${as_root[@]}" dpkg --purge "${purged[@]}" >/dev/null 2>&1 || true
}
trap purge EXIT
rm -rf "$directory/autopkgtest"
"${as_root[@]}" autopkgtest --output-dir "$directory/autopkgtest" "$changes" -- null
