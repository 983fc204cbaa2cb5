#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs a build into a fresh prefix and checks the Debian games layout: the programs in games/,
# their help in share/games/kestrom, the catalogues, the manual in section 6, and nothing else;
# with kestrom-window, its manual page, menu entry, icons and AppStream file, the last two
# validated by the desktop's own tools. With kestrom, it then starts the installed game in tmux,
# from a directory without a help file, and checks that F1 finds the installed help; the same in
# English, which also finds the installed catalogue.
# Usage: install_test.sh CMAKE BUILD_DIRECTORY HELP_TEXT ENGLISH_HELP_TEXT PROGRAM...
#   PROGRAM: kestrom and/or kestrom-window, the programs the build makes
set -euo pipefail

cmake=$1
build=$2
firstLine() { grep -m 1 '[^[:space:]]' "$1" | sed 's/[[:space:]]*$//'; }
firstHelpLine=$(firstLine "$3")
firstEnglishHelpLine=$(firstLine "$4")
shift 4
programs=" $* "
builds() { [[ $programs == *" $1 "* ]]; }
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
# Each program reads the help, the catalogues, and has the manual.
installed=(
  share/games/kestrom/kestrom.hlp
  share/games/kestrom/kestrom.en.hlp
  share/locale/en/LC_MESSAGES/kestrom.mo
  share/locale/ru/LC_MESSAGES/kestrom.mo
  share/man/man6/kestrom.6
)
if builds kestrom; then installed+=(games/kestrom); fi
if builds kestrom-window; then
  installed+=(games/kestrom-window share/applications/kestrom.desktop share/man/man6/kestrom-window.6
              share/metainfo/org.kestrom.kestrom.metainfo.xml)
  for size in "${iconSizes[@]}"; do installed+=("share/icons/hicolor/${size}x${size}/apps/kestrom.png"); done
fi
found=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
expected=$(printf '%s\n' "${installed[@]}" | sort)
[ "$found" = "$expected" ] ||
  fail "the install of $* lacks: $(comm -13 <(echo "$found") <(echo "$expected") | tr '\n' ' ')" \
       "and has besides: $(comm -23 <(echo "$found") <(echo "$expected") | tr '\n' ' ')"
grep -m 1 '^\.TH' "$prefix/share/man/man6/kestrom.6" | grep -q '^\.TH KESTROM 6 ' || fail "the manual is not in section 6"
for program in $programs; do
  [ -x "$prefix/games/$program" ] || fail "games/$program is not executable"
done

if builds kestrom-window; then
  [ "$(head -n 1 "$prefix/share/man/man6/kestrom-window.6")" = ".so man6/kestrom.6" ] ||
    fail "the window game's manual page does not lead to kestrom.6"
  grep -q '^\.B kestrom-window$' "$prefix/share/man/man6/kestrom.6" || fail "the manual does not name kestrom-window"
  entry=$prefix/share/applications/kestrom.desktop
  for line in '[Desktop Entry]' 'Type=Application' 'Terminal=false' 'Icon=kestrom'; do
    grep -qxF "$line" "$entry" || fail "the menu entry has no line $line"
  done
  grep -qx 'Categories=Game;.*' "$entry" || fail "the menu entry is not among the games"
  exec=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$exec" ] || fail "the menu entry starts $exec, which is not an executable"
  desktop-file-validate "$entry" || fail "the menu entry is not valid"
  metainfo=$prefix/share/metainfo/org.kestrom.kestrom.metainfo.xml
  appstreamcli validate --no-net --pedantic "$metainfo" >&2 || fail "the AppStream file is not valid"
  grep -qF '<launchable type="desktop-id">kestrom.desktop</launchable>' "$metainfo" ||
    fail "the AppStream file does not launch the menu entry"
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

if builds kestrom; then
  mkdir "$root/play"
  play ru "Ваше имя" "Ставка" "$firstHelpLine"
  play en "Your name" "Stake" "$firstEnglishHelpLine"
  echo "F1 shows the installed help in both languages"
fi
echo "the install holds every file its programs ($*) read"
