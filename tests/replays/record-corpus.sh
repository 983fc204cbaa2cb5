#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Records the replays of this directory by playing the real game in an 80 x 25 tmux pane, as a
# player would, each with its seed: bash tests/replays/record-corpus.sh build/shell/kestrom [NAME...]
# (all of them when no name is given). A replay of the format's next version is recorded anew so.
set -euo pipefail
game=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
socket=kestrom-corpus-$$
work=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

keys() { tmux -L "$socket" send-keys -t "$name" "$@"; sleep 0.3; }
text() { tmux -L "$socket" send-keys -t "$name" -l "$1"; sleep 0.3; }
spin() { keys "$1" Enter; sleep 4.5; }  # a stake, and the reels, the payout and its sweep

start() {
    name=$1
    mkdir -p "$work/$name"
    tmux -L "$socket" new-session -d -s "$name" -x 80 -y 25 \
        "cd '$work/$name' && LANG=C.UTF-8 LANGUAGE=${language:-ru} KESTROM_SEED=$2 SDL_AUDIODRIVER=dummy '$game' --record '$here/$name.replay'; sleep 5"
    sleep 1
}
leave() { keys F10; keys 1; sleep 1; tmux -L "$socket" kill-session -t "$name"; }

three-dollars() { start three-dollars 233; text Ann; keys Enter; spin 100; spin 50; leave; }
three-of-a-glyph() { start three-of-a-glyph 8; text Ann; keys Enter; spin 100; spin 200; leave; }
two-dollars() { start two-dollars 36; text Ann; keys Enter; spin 100; spin 100; leave; }
a-pair() { start a-pair 1; text Ann; keys Enter; spin 300; spin 10; leave; }
one-dollar() { start one-dollar 4; text Ann; keys Enter; spin 1000; spin 999999; leave; }
dollar-and-pair() { start dollar-and-pair 12; text Ann; keys Enter; spin 100; spin 5; leave; }
game-over() { start game-over 2; text Ann; keys Enter; spin 10000; sleep 5; tmux -L "$socket" kill-session -t "$name"; }
shows() { tmux -L "$socket" capture-pane -t "$name" -p | grep -q "$1"; }
help-pages() {
    start help-pages 5; text Ann; keys Enter; keys F1; sleep 0.5
    text 42; keys BSpace   # typed at the prompt, taken back
    for page in $(seq 20); do shows 'С П Р А В К А' || break; keys Enter; sleep 0.3; done
    spin 100; leave
}
saves-in-capitals-and-cyrillic() {
    start saves-in-capitals-and-cyrillic 6; text Bob; keys Enter; spin 500
    keys F2; text Иван; keys Enter; sleep 0.5
    keys F2; text Иван; keys Enter; sleep 3.5; keys 1; sleep 0.5   # it exists: overwritten
    keys F2; text Иван; keys Enter; sleep 3.5; keys 0; sleep 0.5; keys Escape   # ... not overwritten
    keys F2; text BIG; keys Enter; sleep 0.5
    keys F3; text ИВАН; keys Enter; sleep 0.5
    keys F3; text big; keys Enter; sleep 0.5
    keys F3; text nobody; keys Enter; sleep 2.5
    spin 100; leave
}
sound-off-and-on() { start sound-off-and-on 7; text Ann; keys Enter; keys F4; spin 100; keys F4; spin 100; leave; }
leave-answered-both-ways() { start leave-answered-both-ways 9; text Ann; keys Enter; spin 100; keys F10; keys 0; spin 100; leave; }
name-with-capitals() { start name-with-capitals 10; text "BoB McKAY"; keys Enter; spin 250; keys 1 2 BSpace; spin 3; leave; }
english() { language=en start english 11; text Ann; keys Enter; spin 100; keys F2; text Ann; keys Enter; sleep 0.5; leave; }

all=(three-dollars three-of-a-glyph two-dollars a-pair one-dollar dollar-and-pair game-over help-pages
     saves-in-capitals-and-cyrillic sound-off-and-on leave-answered-both-ways name-with-capitals english)
for replay in "${@:-${all[@]}}"; do "$replay" & done
wait
