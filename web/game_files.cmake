# SPDX-License-Identifier: GPL-2.0-or-later
# Places the game's installed files (help files, catalogues) in the site's share/ tree, each
# gzipped by Zopfli, as an install under the prefix lays them out, and lists them by language as
# JSON in LIST: what a game in that language reads at start (its catalogue) and its help, which the
# page loads once the first frame is up. A help file kestrom.LANG.hlp is LANG's, kestrom.hlp the
# Russian one; a catalogue is its locale directory's language.
# cmake -DSITE=directory -DLIST=game-files.json -DZOPFLI=zopfli -DHELP_FILES="a.hlp|b.hlp"
#       -DHELP_DIRECTORY=share/games/kestrom -DLOCALE_SOURCE=directory -DLOCALE_DIRECTORY=share/locale
#       -P game_files.cmake
file(REMOVE_RECURSE ${SITE}/share)  # as an earlier build placed it, unpacked

set(languages)
function(place source target language part)
  get_filename_component(directory ${SITE}/${target} DIRECTORY)
  file(MAKE_DIRECTORY ${directory})
  execute_process(COMMAND ${ZOPFLI} --gzip -c ${source} OUTPUT_FILE ${SITE}/${target}.gz COMMAND_ERROR_IS_FATAL ANY)
  set(list ${${language}_${part}})
  list(APPEND list "\"${target}.gz\"")
  set(${language}_${part} ${list} PARENT_SCOPE)
  set(found ${languages})
  list(APPEND found ${language})
  list(REMOVE_DUPLICATES found)
  set(languages ${found} PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" helpFiles "${HELP_FILES}")
foreach(help ${helpFiles})
  get_filename_component(name ${help} NAME)
  if(name MATCHES "^kestrom\\.([a-z]+)\\.hlp$")
    set(language ${CMAKE_MATCH_1})
  else()
    set(language ru)
  endif()
  place(${help} ${HELP_DIRECTORY}/${name} ${language} help)
endforeach()

file(GLOB_RECURSE catalogues RELATIVE ${LOCALE_SOURCE} ${LOCALE_SOURCE}/*)
list(SORT catalogues)
foreach(catalogue ${catalogues})
  string(REGEX REPLACE "^([a-z]+).*" "\\1" language ${catalogue})
  place(${LOCALE_SOURCE}/${catalogue} ${LOCALE_DIRECTORY}/${catalogue} ${language} start)
endforeach()

list(SORT languages)
set(entries)
foreach(language ${languages})
  list(JOIN ${language}_start ", " start)
  list(JOIN ${language}_help ", " help)
  list(APPEND entries "  \"${language}\": { \"start\": [${start}], \"help\": [${help}] }")
endforeach()
list(JOIN entries ",\n" joined)
file(WRITE ${LIST} "{\n${joined}\n}\n")
