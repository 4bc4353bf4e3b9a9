# Finishes the browser build's static site (run as a script by cmake/web.cmake, after the tutor and
# its icons are built):
#   cmake -DSITE=DIR -DSW_TEMPLATE=web/sw.js [-DPAGE_SOURCE=web] [-DARCHIVE=FILE.zip] -P cmake/web_site.cmake
# copies the page's own files from PAGE_SOURCE, writes the service worker with this build's name (a
# digest of all the site's files) and the SHA-256 of each, and packs the site into ARCHIVE.
#
# The page's scripts are written into index.html where it names them: every file a page asks for goes
# through the service worker, a round trip before the script can run (some 9 ms of a reload's first
# frame, measured with `tools/web measure`).
set(page_files index.html manifest.webmanifest)
set(page_scripts first.js keypad.js page.js)
if(DEFINED PAGE_SOURCE)
  file(READ ${PAGE_SOURCE}/index.html page)
  foreach(name IN LISTS page_scripts)
    set(tag "<script src=\"${name}\"></script>")
    string(FIND "${page}" "${tag}" at)
    file(READ ${PAGE_SOURCE}/${name} script)
    string(FIND "${script}" "</script" closing)
    if(at EQUAL -1 OR NOT closing EQUAL -1)
      message(FATAL_ERROR "index.html does not name ${name}, or ${name} cannot be written into it")
    endif()
    string(REPLACE "${tag}" "<script>\n${script}</script>" page "${page}")
  endforeach()
  file(WRITE ${SITE}/index.html "${page}")
  configure_file(${PAGE_SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
  file(REMOVE ${SITE}/first.js ${SITE}/keypad.js ${SITE}/page.js)  # as separate files, from builds before
endif()

set(site_files ${page_files} tallywhirl.js tallywhirl.wasm icon-192.png icon-512.png)
list(SORT site_files)
set(listing "")
set(SITE_FILES "")
foreach(name IN LISTS site_files)
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "The site has no ${name}")
  endif()
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND listing "${name} ${digest}\n")
  string(APPEND SITE_FILES "  '${name}': '${digest}',\n")
endforeach()
string(SHA256 build_digest "${listing}")
string(SUBSTRING ${build_digest} 0 16 BUILD_ID)
configure_file(${SW_TEMPLATE} ${SITE}/sw.js @ONLY)

if(DEFINED ARCHIVE)
  file(REMOVE ${ARCHIVE})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip -- ${site_files} sw.js
                  WORKING_DIRECTORY ${SITE} RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "Could not write ${ARCHIVE}")
  endif()
endif()
