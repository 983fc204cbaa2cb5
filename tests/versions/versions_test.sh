#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The build's version is the one version everywhere: what each program's -V prints, the first
# entry of debian/changelog (its upstream part), the newest release of the AppStream file and of NEWS.md.
# Usage: versions_test.sh VERSION SOURCE_DIRECTORY PROGRAM...
set -euo pipefail

version=$1
source=$2
shift 2
failed=0

# agrees WHERE FOUND: FOUND must be the build's version.
agrees() {
  if [ "$2" != "$version" ]; then
    echo "FAIL: $1 says \"$2\", the build says $version" >&2
    failed=1
  fi
}

for program in "$@"; do
  agrees "$(basename "$program") -V" "$("$program" -V | sed -n "s/^$(basename "$program") //p")"
done
# The upstream part of a Debian version: without the epoch ("2:"), the Debian revision ("-1",
# "-1+b1", "-1.1"), and a native version's binNMU or NMU suffix ("+b1", "+nmu1").
upstreamPart() { sed -E 's/^[0-9]+://; s/-[^-]*$//; s/\+(b|nmu)[0-9]+$//' <<<"$1"; }
# A source release (make dist) has no debian/: the Debian source package adds it.
[ ! -e "$source/debian" ] ||
  agrees debian/changelog "$(upstreamPart "$(sed -n '1s/^kestrom (\([^)]*\)).*/\1/p' "$source/debian/changelog")")"
# The releases are listed newest first.
agrees "the AppStream file" \
  "$(grep -m 1 -o '<release version="[^"]*"' "$source/data/org.kestrom.kestrom.metainfo.xml" | cut -d '"' -f 2)"
agrees NEWS.md "$(sed -n 's/^## kestrom \([^ ]*\).*/\1/p' "$source/NEWS.md" | head -n 1)"
[ "$failed" -eq 0 ] && echo "every place says $version"
