# The browser build (WebAssembly with emscripten): configured by tools/web as
#   emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release
# It builds every source of the program and the platform except the native hosts, the command line
# and the PNG writer, with the browser host and its own entry, into a static site in build/web/site:
# index.html, page.js, tallywhirl.js and tallywhirl.wasm.

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX "/src/(main|command_line)\\.cpp$")
list(FILTER WEB_SOURCES EXCLUDE REGEX "/src/platform/png\\.cpp$")
list(FILTER WEB_SOURCES EXCLUDE REGEX "/src/platform/hosts/")
list(APPEND WEB_SOURCES src/platform/hosts/web.cpp src/platform/hosts/web_keys.cpp)

set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(tallywhirl_web ${WEB_SOURCES})
target_include_directories(tallywhirl_web PRIVATE src)
target_compile_options(tallywhirl_web PRIVATE -Wall -Wextra -Os -fno-exceptions -fno-rtti)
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

# The page itself is written by hand: emscripten's own HTML output is not used.
foreach(page_file index.html page.js)
  add_custom_command(TARGET tallywhirl_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${page_file} ${WEB_SITE}/${page_file})
endforeach()
