#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the Debian games layout: the game in games/,
# its help in share/games/kestrom, its manual in section 6; then starts the installed game in
# tmux, from a directory without a help file, and checks that F1 finds the installed help; the
# same in English, which also finds the installed catalogue. With "window", the window game too:
# its executable, menu entry and icons.
# Usage: install_test.sh CMAKE BUILD_DIRECTORY HELP_TEXT ENGLISH_HELP_TEXT [window]
set -euo pipefail

cmake=$1
build=$2
firstLine() { grep -m 1 '[^[:space:]]' "$1" | sed 's/[[:space:]]*$//'; }
firstHelpLine=$(firstLine "$3")
firstEnglishHelpLine=$(firstLine "$4")
window=${5:-}
iconSizes=(16 32 48 64 128 256)
root=$(mktemp -d /tmp/kestrom-install-XXXXXX)
prefix=$root/prefix
socket=$root/tmux.socket  # a server of its own for each game played
pane() { env -u TMUX LC_ALL=C.UTF-8 tmux -S "$socket" -f /dev/null "$@"; }
stopServers() { for socket in "$root"/*.socket; do pane kill-server 2>/dev/null || true; done; }
trap 'stopServers; rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# Every file the install holds, one a line: a file installed and not named here fails the test.
installed=(
  games/kestrom
  share/games/kestrom/kestrom.hlp
  share/games/kestrom/kestrom.en.hlp
  share/locale/en/LC_MESSAGES/kestrom.mo
  share/locale/ru/LC_MESSAGES/kestrom.mo
  share/man/man6/kestrom.6
)
if [ "$window" = window ]; then
  installed+=(games/kestrom-window share/applications/kestrom.desktop)
  for size in "${iconSizes[@]}"; do installed+=("share/icons/hicolor/${size}x${size}/apps/kestrom.png"); done
fi
[ "$(cd "$prefix" && find . -type f -printf '%P\n' | sort)" = "$(printf '%s\n' "${installed[@]}" | sort)" ] ||
  fail "installed: $(cd "$prefix" && find . -type f -printf '%P ')expected: ${installed[*]}"
[ -x "$prefix/games/kestrom" ] || fail "games/kestrom is not executable"
head -n 1 "$prefix/share/man/man6/kestrom.6" | grep -q '^\.TH KESTROM 6 ' || fail "the manual is not in section 6"

if [ "$window" = window ]; then
  [ -x "$prefix/games/kestrom-window" ] || fail "games/kestrom-window is not executable"
  grep -q '^\.B kestrom-window$' "$prefix/share/man/man6/kestrom.6" || fail "the manual does not name kestrom-window"
  entry=$prefix/share/applications/kestrom.desktop
  for line in '[Desktop Entry]' 'Type=Application' 'Terminal=false' 'Icon=kestrom'; do
    grep -qxF "$line" "$entry" || fail "the menu entry has no line $line"
  done
  grep -qx 'Categories=Game;.*' "$entry" || fail "the menu entry is not among the games"
  exec=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$exec" ] || fail "the menu entry starts $exec, which is not an executable"
  # A PNG's header holds its width and height at bytes 16-23.
  for size in "${iconSizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/kestrom.png
    [ "$(od -An -tx1 -j 1 -N 3 "$icon" | tr -d ' ')" = 504e47 ] || fail "$icon is not a PNG"
    [ "$(od -An -tu4 --endian=big -j 16 -N 8 "$icon" | tr -s ' ')" = " $size $size" ] ||
      fail "$icon is not $size x $size"
  done
fi

# Polls the pane for a text, for up to 10 s.
shows() {
  for _ in $(seq 100); do
    pane capture-pane -p -t game | grep -qF "$1" && return 0
    sleep 0.1
  done
  return 1
}

# play LANGUAGE NAME_PROMPT STAKE_LABEL FIRST_HELP_LINE: the installed game in that language, F1.
play() {
  socket=$root/tmux-$1.socket
  pane new-session -d -s game -x 80 -y 25 \
    "cd '$root/play' && env LANGUAGE=$1 LANG=C.UTF-8 TERM=tmux-256color SDL_AUDIODRIVER=dummy PATH=/usr/bin:/bin '$prefix/games/kestrom'; sleep 100000"
  shows "$2" || fail "the installed game shows no \"$2\": $(pane capture-pane -p -t game)"
  pane send-keys -t game Enter
  shows "$3" || fail "the installed game shows no \"$3\""
  pane send-keys -t game F1
  shows "$4" || fail "F1 in the installed game shows no help: $(pane capture-pane -p -t game)"
}

mkdir "$root/play"
play ru "Ваше имя" "Ставка" "$firstHelpLine"
play en "Your name" "Stake" "$firstEnglishHelpLine"
echo "installed game, help, catalogues and manual in place; F1 shows the installed help in both languages"
