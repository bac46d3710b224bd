# The take-off add-on's folders in layers, bottom first: a file includes only its own folder and the
# folders below it. The files at the top of takeoff/ (the entry points) may include every folder.
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckTakeoffLayers.cmake
cmake_minimum_required(VERSION 3.20)
set(layers shell database quantities exchange components lists)
# Known exceptions, "file -> included folder", each one a knot still to untie.
set(exceptions
  # The document fills the take-off model it reads an own database file into (targetModel).
  "takeoff/database/PriceListFile.cpp -> quantities")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/takeoff/*.h ${SOURCE_DIR}/takeoff/*.cpp)
set(failures "")
foreach(source ${sources})
  string(REGEX MATCH "^takeoff/([^/]+)/" folder_match "${source}")
  if(NOT folder_match)
    continue()  # the top of the add-on
  endif()
  set(folder ${CMAKE_MATCH_1})
  list(FIND layers ${folder} rank)
  if(rank EQUAL -1)
    string(APPEND failures "  ${source}: folder '${folder}' has no place in the layers\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"takeoff/")
  foreach(line ${includes})
    string(REGEX MATCH "\"takeoff/([^\"]+)\"" _ "${line}")
    set(target ${CMAKE_MATCH_1})
    if(target MATCHES "^([^/]+)/")
      list(FIND layers ${CMAKE_MATCH_1} target_rank)
      set(target_folder ${CMAKE_MATCH_1})
    else()
      set(target_rank 1000)  # a file at the top
      set(target_folder "the top")
    endif()
    if(target_rank GREATER rank AND NOT "${source} -> ${target_folder}" IN_LIST exceptions)
      string(APPEND failures "  ${source} (${folder}) includes takeoff/${target} (${target_folder})\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Take-off includes that reach a layer above (order: ${layers}):\n${failures}")
endif()
