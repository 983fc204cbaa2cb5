#!/usr/bin/env bash
# Measures the real game in a pseudo-terminal and prints a table (run by hand, takes ~40 s).
# Usage: bench/run.sh [path/to/kestrom]   (default: build/shell/kestrom in the source tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/shell/kestrom}
if [[ ! -x $binary ]]; then
  echo "bench/run.sh: no kestrom at $binary; build it first or pass its path" >&2
  exit 2
fi
bench=$(mktemp -d)/kestrom-bench
trap 'rm -rf "$(dirname "$bench")"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -o "$bench" "$here/pty_bench.cpp" -lutil
"$bench" "$(realpath "$binary")"
