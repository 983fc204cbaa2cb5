# SPDX-License-Identifier: GPL-2.0-or-later
# Lists the game's files in the site's share/ tree (help files, catalogues) as JSON, so that the
# page fetches each and puts it where an install under /kestrom would have it.
# cmake -DSITE=directory -P game_files.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/share/*)
list(SORT files)
list(JOIN files "\", \"" joined)
file(WRITE ${SITE}/game-files.json "[\"${joined}\"]\n")
