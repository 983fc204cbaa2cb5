#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The tree's layers as CMake's target graph shows them, configured afresh into a tree of its own
# with the programs this build makes, and without the tests: the check is of the product's
# libraries (the tests' support code links the whole game, across the layers).
#   layers_test.sh CMAKE SOURCE_DIR BINARY_DIR GENERATOR PYTHON TERMINAL WINDOW
set -e
cmake=$1 source=$2 binary=$3 generator=$4 python=$5 terminal=$6 window=$7
"$cmake" -S "$source" -B "$binary" -G "$generator" -DBUILD_TESTING=OFF -DKESTROM_TERMINAL="$terminal" \
  -DKESTROM_WINDOW="$window" --graphviz="$binary/targets.dot" > /dev/null
"$python" "$source/tools/check_layers.py" "$source" "$binary/targets.dot"
