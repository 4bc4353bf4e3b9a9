# The browser build (WebAssembly with emscripten): configured by tools/web as
#   emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release
# It builds the floors of the program (cmake/floors.cmake) and the platform without the native hosts
# and the PNG writer, with the browser host and its own entry, into a static site in build/web/site:
# index.html, page.js, tallywhirl.js and tallywhirl.wasm.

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

# The page itself is written by hand: emscripten's own HTML output is not used.
foreach(page_file index.html page.js)
  add_custom_command(TARGET tallywhirl_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${page_file} ${WEB_SITE}/${page_file})
endforeach()
