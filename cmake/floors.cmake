# The floors of the program, one static library each, bottom up: platform -> model -> toolkit ->
# activities, options, report -> program; the executables sit on top. Each library compiles with an
# include folder of its own that holds only itself and the floors below it (symbolic links made here
# in the build folder), so an include of a floor above does not compile. Floors above the platform
# see only its face: pc.h, files.h and trace.h. tools/check_layers reads what include folders cannot
# stop (relative paths). The native build and the browser build (cmake/web.cmake) both use it.
#
#   tw_floor_library(NAME FLOOR SOURCES... [BELOW floors...])

set(TW_FLOOR_ROOT ${CMAKE_BINARY_DIR}/floors)
set(TW_PLATFORM_FACE pc.h files.h trace.h)

# The include folder of a floor: links to the floor itself and to each floor below it.
function(tw_floor_include_folder out floor)
  set(folder ${TW_FLOOR_ROOT}/${floor})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(below IN LISTS ARGN ITEMS ${floor})
    if(below STREQUAL "platform" AND NOT floor STREQUAL "platform")
      file(MAKE_DIRECTORY ${folder}/platform)
      foreach(header IN LISTS TW_PLATFORM_FACE)
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/platform/${header} ${folder}/platform/${header} SYMBOLIC)
      endforeach()
    else()
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${below} ${folder}/${below} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

tw_floor_include_folder(TW_PLATFORM_INCLUDE platform)
tw_floor_include_folder(TW_MODEL_INCLUDE model platform)
tw_floor_include_folder(TW_TOOLKIT_INCLUDE toolkit platform model)
tw_floor_include_folder(TW_ACTIVITIES_INCLUDE activities platform model toolkit)
tw_floor_include_folder(TW_OPTIONS_INCLUDE options platform model toolkit)
tw_floor_include_folder(TW_REPORT_INCLUDE report platform model toolkit)
tw_floor_include_folder(TW_PROGRAM_INCLUDE program platform model toolkit activities options report)

# The floors above the platform; the platform's own libraries differ between the builds and are
# made by the caller as tw_platform (the emulated PC) before this is included.
file(GLOB TW_MODEL_SOURCES CONFIGURE_DEPENDS src/model/*.cpp)
file(GLOB TW_TOOLKIT_SOURCES CONFIGURE_DEPENDS src/toolkit/*.cpp)
file(GLOB TW_ACTIVITIES_SOURCES CONFIGURE_DEPENDS src/activities/*.cpp)
file(GLOB TW_OPTIONS_SOURCES CONFIGURE_DEPENDS src/options/*.cpp)
file(GLOB TW_REPORT_SOURCES CONFIGURE_DEPENDS src/report/*.cpp)
file(GLOB TW_PROGRAM_SOURCES CONFIGURE_DEPENDS src/program/*.cpp)

add_library(tw_model STATIC ${TW_MODEL_SOURCES})
target_include_directories(tw_model PRIVATE ${TW_MODEL_INCLUDE})
target_link_libraries(tw_model PUBLIC tw_platform)

add_library(tw_toolkit STATIC ${TW_TOOLKIT_SOURCES})
target_include_directories(tw_toolkit PRIVATE ${TW_TOOLKIT_INCLUDE})
target_link_libraries(tw_toolkit PUBLIC tw_model)

foreach(floor activities options report)
  string(TOUPPER ${floor} FLOOR)
  add_library(tw_${floor} STATIC ${TW_${FLOOR}_SOURCES})
  target_include_directories(tw_${floor} PRIVATE ${TW_${FLOOR}_INCLUDE})
  target_link_libraries(tw_${floor} PUBLIC tw_toolkit)
endforeach()

add_library(tw_program STATIC ${TW_PROGRAM_SOURCES})
target_include_directories(tw_program PRIVATE ${TW_PROGRAM_INCLUDE})
target_link_libraries(tw_program PUBLIC tw_activities tw_options tw_report)
