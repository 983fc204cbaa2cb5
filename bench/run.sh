#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures the real game as a player feels it. Builds kestrom and the bench programs in
# build-bench (RelWithDebInfo), plays five games of ten rounds in an 80 x 25 pseudo-terminal
# (three of them idle 10 s at the stake prompt), three more games that start and idle with SDL's
# dummy audio driver standing in for a sound card, the siren five times on the terminal host's
# clock, the sound device's rows (idle after a won round once the device has closed, start-up
# with a device against none in twenty pairs, the first click after 10 s of silence through SDL's
# disk driver); then three games of kestrom-window on a virtual X display (start-up to the first
# complete frame, idle CPU with the audio thread, CPU per spin, peak memory) and three more at each
# of scales 2 and 3 (CPU and wake-ups while a legend entry blinks, CPU per spin); what replays
# cost (games with --record beside games without; a replay of 100 rounds at --speed max on the
# test host); prints the three tables and writes them, with the machine they ran on, to bench/RESULTS.md.
# Run by hand, not by CI: it takes about 15 minutes; keep the machine otherwise quiet.
# The sound device's rows alone, while working on them (nothing written):
#   build-bench/bench/kestrom_pty_bench "$PWD/build-bench/shell/kestrom" "$PWD/build-bench/bench/kestrom_siren_bench" --sound-only
# Usage: bench/run.sh        Exit code 1 when a figure misses its bound, 3 when it could not measure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(dirname "$here")
build=$source/build-bench

cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROM_BENCH=ON >/dev/null
cmake --build "$build" --target kestrom kestrom_pty_bench kestrom_siren_bench kestrom-window kestrom_window_bench kestrom_replay_bench

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date +%s)
status=0
table=$("$build/bench/kestrom_pty_bench" "$build/shell/kestrom" "$build/bench/kestrom_siren_bench") || status=$?
# A round in the window may cost at most twice the terminal's: its median, in ms.
terminalSpin=$(awk -F'|' '$2 ~ /^ CPU per spin $/ { print $4 + 0 }' <<<"$table")
windowStatus=0
windowTable=$("$build/bench/kestrom_window_bench" "$terminalSpin") || windowStatus=$?
((windowStatus <= status)) || status=$windowStatus
replayStatus=0
replayTable=$("$build/bench/kestrom_replay_bench" "$build/shell/kestrom") || replayStatus=$?
((replayStatus <= status)) || status=$replayStatus
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
took=$(($(date +%s) - started))
if ((status > 1)); then
  echo "bench/run.sh: the bench could not measure (exit code $status); RESULTS.md left as it was" >&2
  exit "$status"
fi

# The web page's figures come from bench/web_bench.mjs, which writes its own section: kept.
web_section=$(sed -n '/^## The web page/,$p' "$here/RESULTS.md" 2>/dev/null || true)
cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
{
  echo "# kestrom bench: the latest run"
  echo
  echo "Written by bench/run.sh. $(date -u '+%Y-%m-%d %H:%M UTC'); took ${took} s."
  echo
  echo "- CPU: ${cpu:-unknown}, $(nproc) cores available"
  echo "- Kernel: $(uname -sr)"
  echo "- Sound device: $(if compgen -G '/dev/snd/pcm*' >/dev/null; then echo yes; else echo 'none (no /dev/snd/pcm*)'; fi)"
  echo "- Load average (1, 5, 15 min): ${load_before} before, ${load_after} after"
  echo "- Build: RelWithDebInfo, $(c++ --version | head -n1)"
  echo
  echo "$table"
  echo
  echo "## kestrom-window, on Xvfb with SDL's dummy audio driver"
  echo
  echo "$windowTable"
  echo
  echo "## Replays: recording in the pseudo-terminal, playing back on the test host"
  echo
  echo "$replayTable"
  if [ -n "$web_section" ]; then
    echo
    echo "$web_section"
  fi
} >"$here/RESULTS.md"
cat "$here/RESULTS.md"
exit "$status"
