#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fuzzes one target for FUZZ_SECONDS (default 5), on inputs of up to FUZZ_MAX_LEN bytes (default
# 4096), starting from its seeds. New inputs go to a
# temporary directory that is removed afterwards, so the seeds in the tree stay as they are; an
# input that breaks the target is kept in the crash directory and named in the output.
# usage: run-fuzzer.sh FUZZER SEED_DIRECTORY CRASH_DIRECTORY
# A kept input runs again alone with: FUZZER CRASH_FILE
set -euo pipefail

fuzzer=$1 seeds=$2 crashes=$3
seconds=${FUZZ_SECONDS:-5}
max_len=${FUZZ_MAX_LEN:-4096}
name=$(basename "$fuzzer")
mkdir -p "$crashes"
found=$(mktemp -d "${TMPDIR:-/tmp}/kestrom-$name-XXXXXX")
trap 'rm -rf "$found"' EXIT

# -timeout: one input running for seconds is a hang; -rss_limit_mb: memory that grows is a fault.
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len="$max_len" \
  -print_final_stats=1 -artifact_prefix="$crashes/$name-" "$found" "$seeds"
