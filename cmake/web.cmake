# The browser build (WebAssembly with emscripten): configured by tools/web as
#   emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release
# It builds the floors of the program (cmake/floors.cmake) and the platform without the native hosts
# and the PNG writer, with the browser host and its own entry, into a static site in build/web/site:
# the page (index.html, with first.js, keypad.js and page.js written into it), the tutor
# (tallywhirl.js, tallywhirl.wasm), the manifest, the icons and the service worker (sw.js); and the
# same files as one archive, build/web/tallywhirl-web.zip.

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp src/platform/fonts/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/png\\.cpp$")
list(APPEND PLATFORM_SOURCES src/platform/hosts/web.cpp src/platform/hosts/web_keys.cpp)
set(WEB_FLAGS -Wall -Wextra -Os -fno-exceptions -fno-rtti)
add_compile_options(${WEB_FLAGS})
include(cmake/floors.cmake)
add_library(tw_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(tw_platform PRIVATE ${TW_PLATFORM_INCLUDE})

set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(tallywhirl_web src/executables/web_main.cpp)
target_include_directories(tallywhirl_web PRIVATE src)
target_link_libraries(tallywhirl_web PRIVATE tw_program)
target_compile_definitions(tallywhirl_web PRIVATE TALLYWHIRL_VERSION="${PROJECT_VERSION}")
set_target_properties(tallywhirl_web PROPERTIES OUTPUT_NAME tallywhirl SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
target_link_options(tallywhirl_web PRIVATE
  -Os -fno-exceptions -fno-rtti
  -sENVIRONMENT=web
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sINCOMING_MODULE_JS_API=canvas,page,arguments,print,printErr,preRun
  --pre-js ${CMAKE_SOURCE_DIR}/web/host_pre.js)
set_property(TARGET tallywhirl_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/host_pre.js)

# The icons are drawn by the emulated PC from the tutor's logo, by a small program run on node (the
# system's node: the toolchain's own emulator line passes flags this node no longer takes).
find_program(NODE_EXECUTABLE node REQUIRED)
add_executable(tallywhirl_icons src/executables/web_icons.cpp)
target_include_directories(tallywhirl_icons PRIVATE src)
target_link_libraries(tallywhirl_icons PRIVATE tw_program)
set_target_properties(tallywhirl_icons PROPERTIES SUFFIX ".js")
target_link_options(tallywhirl_icons PRIVATE -Os -fno-exceptions -fno-rtti -sENVIRONMENT=node
  -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # node 18 and later have a fetch() that this toolchain would try on a file path: compile at once.
  -sWASM_ASYNC_COMPILATION=0 --pre-js ${CMAKE_SOURCE_DIR}/web/icons_pre.js)
set_property(TARGET tallywhirl_icons APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/icons_pre.js)
add_custom_command(OUTPUT ${WEB_SITE}/icon-192.png ${WEB_SITE}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE}
  COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:tallywhirl_icons> ${WEB_SITE}
  DEPENDS tallywhirl_icons
  COMMENT "Drawing the site's icons")

# The page itself is written by hand (emscripten's own HTML output is not used). The site step copies
# it beside the tutor, writes the service worker for this build and packs the site as one zip.
set(WEB_PAGE_SOURCES index.html first.js page.js keypad.js manifest.webmanifest sw.js)
list(TRANSFORM WEB_PAGE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/web/)
add_custom_command(OUTPUT ${WEB_SITE}/sw.js ${CMAKE_BINARY_DIR}/tallywhirl-web.zip
  COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE} -DPAGE_SOURCE=${CMAKE_SOURCE_DIR}/web
          -DSW_TEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js -DARCHIVE=${CMAKE_BINARY_DIR}/tallywhirl-web.zip
          -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS ${WEB_PAGE_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake tallywhirl_web
          ${WEB_SITE}/icon-192.png ${WEB_SITE}/icon-512.png
  COMMENT "Writing the site's service worker and tallywhirl-web.zip")
add_custom_target(tallywhirl_site ALL DEPENDS ${WEB_SITE}/sw.js ${CMAKE_BINARY_DIR}/tallywhirl-web.zip)
