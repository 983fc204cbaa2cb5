#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The build's version is the one version everywhere: what each program's -V prints, the first
# entry of debian/changelog, the newest release of the AppStream file and of NEWS.md.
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
agrees debian/changelog "$(sed -n '1s/^kestrom (\([^)]*\)).*/\1/p' "$source/debian/changelog")"
# The releases are listed newest first.
agrees "the AppStream file" \
  "$(grep -m 1 -o '<release version="[^"]*"' "$source/data/org.kestrom.kestrom.metainfo.xml" | cut -d '"' -f 2)"
agrees NEWS.md "$(sed -n 's/^## kestrom \([^ ]*\).*/\1/p' "$source/NEWS.md" | head -n 1)"
[ "$failed" -eq 0 ] && echo "every place says $version"
