#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make test's package step: builds the Debian packages (make deb: source and binaries, lintian)
# and runs their tests installed (make deb-test), unless the files git tracks are the very ones
# they last passed with. DIRECTORY/passed keeps the git tree of those files; make deb starts
# DIRECTORY afresh, so a failed run leaves no such record.
# Usage: tools/package-check.sh DIRECTORY
set -euo pipefail

directory=$1
cd "$(dirname "$0")/.."
tree=$(git rev-parse "$(bash tools/working-tree-commit.sh)^{tree}")
if [ "$(cat "$directory/passed" 2>/dev/null)" = "$tree" ]; then
  echo "kestrom: the packages in $directory passed with these very files: not built again"
  exit 0
fi
start=$SECONDS
make --no-print-directory deb
make --no-print-directory deb-test
echo "$tree" >"$directory/passed"
echo "kestrom: the packages built, passed lintian and their tests in $((SECONDS - start)) s"
