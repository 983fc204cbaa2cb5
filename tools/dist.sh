#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the source release DIRECTORY/kestrom-VERSION.tar.gz with git archive: every file git
# tracks, as it stands in the working tree (a change not yet committed is in, an untracked file
# never), but the Debian packaging, which the Debian source package adds. The same files give the same bytes: git archive dates every file by the commit, and
# gzip records no name or time. Prints the tarball's path.
# Usage: tools/dist.sh DIRECTORY
set -euo pipefail

directory=$(realpath -m "$1")
cd "$(dirname "$0")/.."
version=$(sh tools/project-version.sh)
commit=$(bash tools/working-tree-commit.sh)
mkdir -p "$directory"
tarball=$directory/kestrom-$version.tar.gz
git archive --format=tar --prefix="kestrom-$version/" "$commit" -- . ':(exclude)debian' | gzip -9n >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
