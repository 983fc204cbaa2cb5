#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Prints a commit of the files git tracks as they stand in the working tree: HEAD when none is
# changed, else a commit on no branch, dated like HEAD, so that the same files give the same
# commit (and the same archive). Untracked files are never in it.
set -euo pipefail
cd "$(dirname "$0")/.."
date=$(git log -1 --format=%cI HEAD)
commit=$(GIT_AUTHOR_DATE=$date GIT_COMMITTER_DATE=$date git stash create)  # nothing when unchanged
echo "${commit:-$(git rev-parse HEAD)}"
