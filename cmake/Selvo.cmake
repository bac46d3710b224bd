# Helpers shared by every folder's CMakeLists.txt.

# Adds each named folder below BASE that has a CMakeLists.txt of its own.
function(selvo_add_subdirectories base)
  foreach(dir ${ARGN})
    if(EXISTS ${base}/${dir}/CMakeLists.txt)
      add_subdirectory(${base}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# Adds every direct subfolder of the current source folder that has a CMakeLists.txt.
function(selvo_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# selvo_test(NAME name SOURCES_DIR dir LIBS ...): one GoogleTest executable from every .cpp in dir
# (not its subfolders), registered with CTest case by case.
function(selvo_test)
  cmake_parse_arguments(T "" "NAME;SOURCES_DIR" "LIBS" ${ARGN})
  if(NOT T_SOURCES_DIR)
    set(T_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${T_SOURCES_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SELVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};SELVO_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# selvo_addon(NAME Glendomar SOURCES ... LIBS ...): an add-on library (build/lib/<NAME>.so without the
# "lib" prefix) that links the common library and the glue. -Bsymbolic keeps each add-on's calls on
# its own copy of the glue and of the common library's globals, as separate add-on files are.
function(selvo_addon)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${A_NAME} MODULE ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/addons)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} selvo_common selvo_glue)
  target_link_options(${A_NAME} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
endfunction()
