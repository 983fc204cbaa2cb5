#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make install PREFIX=... into a staging directory, twice from one build directory, for two
# prefixes: each install's manual page, menu entry and the paths built into the games name the
# prefix installed to, and never the other one nor the default /usr/local.
# Usage: prefix_install_test.sh SOURCE_DIRECTORY WORK_DIRECTORY
set -euo pipefail

source=$1
work=$2/prefix-install
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

prefixes=(/opt/kestrom-test /usr)
for prefix in "${prefixes[@]}"; do
  stage=$work/stage-$(basename "$prefix")
  # the make of ctest's caller must not hand this one its jobs or its variables
  env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$source" --no-print-directory BUILD="$work/build" \
    install PREFIX="$prefix" DESTDIR="$stage" >"$work/make.log" 2>&1 || { cat "$work/make.log" >&2; fail "make install PREFIX=$prefix"; }
  installed=$stage$prefix
  for file in share/man/man6/kestrom.6 games/kestrom games/kestrom-window share/applications/kestrom.desktop; do
    [ -f "$installed/$file" ] || fail "PREFIX=$prefix installed no $file"
    for path in share/games/kestrom share/locale games/kestrom-window; do
      for other in "${prefixes[@]}" /usr/local; do
        [ "$other" != "$prefix" ] || continue
        ! grep -qaF "$other/$path" "$installed/$file" || fail "$file of PREFIX=$prefix names $other/$path"
      done
    done
  done
  grep -qF "$prefix/share/games/kestrom" "$installed/share/man/man6/kestrom.6" ||
    fail "the manual of PREFIX=$prefix does not name $prefix/share/games/kestrom"
  for program in kestrom kestrom-window; do
    for path in share/games/kestrom share/locale; do
      grep -qaF "$prefix/$path" "$installed/games/$program" || fail "$program of PREFIX=$prefix does not look in $prefix/$path"
    done
  done
  grep -qxF "Exec=$prefix/games/kestrom-window" "$installed/share/applications/kestrom.desktop" ||
    fail "the menu entry of PREFIX=$prefix does not start $prefix/games/kestrom-window"
done
echo "make install names its prefix, for ${prefixes[*]} in turn"
