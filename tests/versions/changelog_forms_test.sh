#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The version check takes the upstream part of debian/changelog's version, whatever an archive
# adds to it (an epoch, a Debian revision, a binNMU, an NMU), and still refuses another upstream
# version. Each form is checked by versions_test.sh itself, on a copy of the tree's version
# sources with that changelog.
# Usage: changelog_forms_test.sh VERSION SOURCE_DIRECTORY
set -euo pipefail

version=$1
source=$2
check=$(dirname "$0")/versions_test.sh
work=$(mktemp -d /tmp/kestrom-versions-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/debian"
cp "$source/NEWS.md" "$work/"
cp "$source/data/org.kestrom.kestrom.metainfo.xml" "$work/data/"

# FORM EXPECTED: the changelog's version, and whether the check passes with it.
cases=(
  "$version pass"
  "$version-1 pass"
  "2:$version-1 pass"
  "$version-1+b1 pass"
  "$version-1.1 pass"
  "$version+b1 pass"
  "$version+nmu1 pass"
  "1:$version+nmu2 pass"
  "$version.1-1 fail"
  "9.9.9-1 fail"
  "1:9.9.9+b1 fail"
)
failed=0
for entry in "${cases[@]}"; do
  read -r form expected <<<"$entry"
  echo "kestrom ($form) unstable; urgency=medium" >"$work/debian/changelog"
  if bash "$check" "$version" "$work" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: the check should $expected with the changelog version $form, and did not" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "the check takes the upstream part of ${#cases[@]} forms of the changelog's version"
