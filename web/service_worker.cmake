# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the site's service worker from its template: every file of the site but the worker, each
# with the SHA-256 of its content, and the build's version, a digest of that list, which names the
# worker's cache. The worker is rewritten only when this changes: an unchanged site keeps it, and
# browsers see no new version.
# cmake -DSITE=directory -DTEMPLATE=service-worker.js -P service_worker.cmake
cmake_path(ABSOLUTE_PATH SITE)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(entries)
set(listing "")
foreach(file ${files})
  # A .gz file by the digest of what it holds: a server may send it unpacked on the way
  # (Content-Encoding), and the browser hands the worker its content.
  if(file MATCHES "\\.gz$")
    execute_process(COMMAND gzip -dc ${SITE}/${file} OUTPUT_FILE ${SITE}.content COMMAND_ERROR_IS_FATAL ANY)
    file(SHA256 ${SITE}.content digest)
    file(REMOVE ${SITE}.content)
  else()
    file(SHA256 ${SITE}/${file} digest)
  endif()
  list(APPEND entries "  [\"${file}\", \"${digest}\"]")
  string(APPEND listing "${file} ${digest}\n")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 KESTROM_SITE_VERSION)
list(JOIN entries ",\n" KESTROM_SITE_FILES)

file(READ ${TEMPLATE} template)
string(CONFIGURE "${template}" worker @ONLY)
set(current "")
if(EXISTS ${SITE}/service-worker.js)
  file(READ ${SITE}/service-worker.js current)
endif()
if(NOT worker STREQUAL current)
  file(WRITE ${SITE}/service-worker.js "${worker}")
endif()
