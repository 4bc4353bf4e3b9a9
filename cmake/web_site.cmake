# Finishes the browser build's static site (run as a script by cmake/web.cmake, after the tutor and
# its icons are built):
#   cmake -DSITE=DIR -DSW_TEMPLATE=web/sw.js [-DPAGE_SOURCE=web] [-DARCHIVE=FILE.zip] -P cmake/web_site.cmake
# copies the page's own files from PAGE_SOURCE, writes the service worker with this build's name (a
# digest of all the site's files) and the SHA-256 of each, and packs the site into ARCHIVE.
set(page_files index.html page.js keypad.js manifest.webmanifest)
if(DEFINED PAGE_SOURCE)
  foreach(name IN LISTS page_files)
    configure_file(${PAGE_SOURCE}/${name} ${SITE}/${name} COPYONLY)
  endforeach()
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
