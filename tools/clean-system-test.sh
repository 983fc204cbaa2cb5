#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The packages of make deb in clean Debian systems, chroots of a minimal bookworm (debootstrap,
# from Debian's mirror): one builds the source package as a user, with nothing installed but
# build-essential and its Build-Depends; in another, the terminal game installs asking nothing
# (DEBIAN_FRONTEND=readline, which would show a question) and without console-data, the window
# game installs after it, a user plays both from /usr/games (debian/tests), and a purge leaves
# no file of theirs. Needs root; the minimal system is kept in CACHE for the next run.
# Usage: tools/clean-system-test.sh PACKAGE_DIRECTORY CACHE
set -euo pipefail

packages=$(realpath "$1")
cache=$(realpath -m "$2")
version=$(cd "$packages" && ls kestrom_*.dsc | sed 's/^kestrom_\(.*\)\.dsc$/\1/')
arch=$(dpkg --print-architecture)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "debootstrap and chroot need root"

if [ ! -x "$cache/bookworm/usr/bin/apt-get" ]; then
  rm -rf "$cache/bookworm" && mkdir -p "$cache"
  debootstrap --variant=minbase bookworm "$cache/bookworm" http://deb.debian.org/debian >"$cache/debootstrap.log" ||
    fail "debootstrap: $(tail -n 3 "$cache/debootstrap.log")"
fi

root=
mounted=()
cleanUp() {
  local point
  for point in "${mounted[@]}"; do umount "$point" 2>/dev/null || true; done
  [ -z "$root" ] || rm -rf "$root"
}
trap cleanUp EXIT
# system: a fresh copy of the minimal system in $root, with /proc and the terminals.
system() {
  cleanUp
  mounted=()
  root=$(mktemp -d "$cache/system-XXXXXX")
  cp -a "$cache/bookworm/." "$root/"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --bind /dev/pts "$root/dev/pts" && mounted=("$root/dev/pts" "${mounted[@]}")
  inside apt-get update -qq
  inside useradd -m player
}
inside() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=xterm "$@"; }
asPlayer() { inside su player -c "$1"; }
quietly() { "$@" >"$root/step.log" 2>&1 || fail "$*: $(tail -n 20 "$root/step.log")"; }

echo "== the source package built in a clean system with its Build-Depends alone"
system
cp "$packages"/kestrom_"${version%-*}".orig.tar.* "$packages"/kestrom_"$version".debian.tar.* \
   "$packages"/kestrom_"$version".dsc "$root/home/player/"
inside chown -R player: /home/player
quietly inside env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends build-essential dpkg-dev
quietly asPlayer "cd ~ && dpkg-source -x kestrom_$version.dsc source"
quietly inside env DEBIAN_FRONTEND=noninteractive sh -c "cd /home/player/source && apt-get build-dep -y --no-install-recommends ."
start=$SECONDS
quietly asPlayer "cd ~/source && dpkg-buildpackage -us -uc"
echo "built in $((SECONDS - start)) s: $(cd "$root/home/player" && ls ./*.deb | tr '\n' ' ')"

echo "== the terminal game installed, then the window game, played, purged"
system
mkdir "$root/tmp/debs" && cp "$packages"/kestrom_"${version}"_"$arch".deb "$packages"/kestrom-data_"$version"_all.deb \
  "$packages"/kestrom-window_"$version"_"$arch".deb "$root/tmp/debs/"
terminal=(./kestrom_"${version}"_"$arch".deb ./kestrom-data_"$version"_all.deb)
brought=$(inside sh -c "cd /tmp/debs && apt-get install --simulate ${terminal[*]}" | awk '$1 == "Inst" { print $2 }')
echo "the terminal game brings $(wc -l <<<"$brought") packages"
! grep -qx -e console-data -e kbd -e console-common <<<"$brought" || fail "the terminal game brings console-data"
inside sh -c "cd /tmp/debs && DEBIAN_FRONTEND=readline apt-get install -y ${terminal[*]}" </dev/null >"$root/install.log" 2>&1 ||
  fail "the terminal game does not install: $(tail -n 20 "$root/install.log")"
# debconf shows each package whose questions it asks under a heading "Configuring PACKAGE".
! grep -A 12 '^Configuring ' "$root/install.log" || fail "the terminal game's install asks the questions above"
echo "the terminal game installs asking nothing"
quietly inside env DEBIAN_FRONTEND=noninteractive apt-get install -y /tmp/debs/kestrom-window_"$version"_"$arch".deb
quietly inside env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends tmux xvfb python3 man-db
cp -r "$packages/kestrom-${version%-*}/debian/tests" "$root/tests"
chmod 1777 "$root/tmp"
for test in versions-and-manuals terminal-round window-screenshot; do
  asPlayer "mkdir -p /tmp/$test && AUTOPKGTEST_TMP=/tmp/$test /tests/$test" || fail "$test, played as a user"
done
quietly inside dpkg --purge kestrom kestrom-window kestrom-data
left=$(inside find / -xdev -path /proc -prune -o -path /tmp -prune -o -print | grep -i kestrom || true)
[ -z "$left" ] || fail "the purge leaves $left"
echo "the purge leaves no file of kestrom's"
