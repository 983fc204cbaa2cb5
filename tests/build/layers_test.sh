#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The tree's layers as CMake's target graph shows them, configured afresh into a tree of its own.
#   layers_test.sh CMAKE SOURCE_DIR BINARY_DIR GENERATOR
set -e
cmake=$1 source=$2 binary=$3 generator=$4
"$cmake" -S "$source" -B "$binary" -G "$generator" -DBUILD_TESTING=ON -DKESTROM_TERMINAL=ON -DKESTROM_WINDOW=ON \
  --graphviz="$binary/targets.dot" > /dev/null
python3 "$source/tools/check_layers.py" "$source" "$binary/targets.dot"
