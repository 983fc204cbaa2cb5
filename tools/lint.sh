#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# clang-tidy's checks (.clang-tidy) on every source of the product the build compiles (not the
# tests, fuzz targets or bench), in parallel, and clang-format's layout (.clang-format) on every
# source of the product; any finding fails. The build's GCC-only warning options are no finding.
#   tools/lint.sh BUILD_DIR
set -e
build=${1:-build}
source=$(cd "$(dirname "$0")/.." && pwd)
sources=$(python3 - "$source" "$build/compile_commands.json" <<'PY'
import json, os, sys
source, commands = sys.argv[1], sys.argv[2]
seen = set()
for entry in json.load(open(commands)):
    path = os.path.relpath(entry["file"], source)
    if path.split("/")[0] in ("tests", "fuzz", "bench") or path.startswith(("build", "..")) or path in seen:
        continue
    seen.add(path)
    print(path)
PY
)
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
echo "$sources" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option > "$report" 2>&1 || status=1
grep -v 'warnings\? generated\.$' "$report" || true
[ "$status" -eq 0 ] && echo "kestrom: clang-tidy found nothing in the product's $(echo "$sources" | wc -l) sources"
laid_out=$(cd "$source" && git ls-files '*.cpp' '*.h' ':!tests/' ':!fuzz/' ':!bench/')
if ! (cd "$source" && echo "$laid_out" | xargs clang-format --dry-run -Werror); then
  echo "kestrom: clang-format would lay out the lines above otherwise (clang-format -i FILE)"
  status=1
else
  echo "kestrom: clang-format finds the product's $(echo "$laid_out" | wc -l) sources laid out as .clang-format says"
fi
exit "$status"
