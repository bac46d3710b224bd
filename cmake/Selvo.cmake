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

# selvo_test(NAME name SOURCES_DIR dir [RECURSE] LIBS ...): one GoogleTest executable from every .cpp in
# dir (with RECURSE also in its subfolders, less those that build a test of their own), registered with
# CTest case by case.
function(selvo_test)
  cmake_parse_arguments(T "RECURSE" "NAME;SOURCES_DIR" "LIBS" ${ARGN})
  if(NOT T_SOURCES_DIR)
    set(T_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(T_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${T_SOURCES_DIR}/*.cpp)
    file(GLOB_RECURSE own_lists ${T_SOURCES_DIR}/*/CMakeLists.txt)
    foreach(list_file ${own_lists})
      get_filename_component(own_dir ${list_file} DIRECTORY)
      list(FILTER sources EXCLUDE REGEX "^${own_dir}/")
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${T_SOURCES_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # GoogleTest and the standard headers every test reaches are parsed once per test executable, not once
  # per file: they are most of a test file's compile time.
  if(SELVO_TEST_PCH)
    target_precompile_headers(${T_NAME} PRIVATE <gtest/gtest.h> <algorithm> <cmath> <cstdint> <cstring>
                              <filesystem> <fstream> <functional> <map> <memory> <sstream> <string> <vector>)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # Without a time stamp in it, a header precompiled again from the same text is the same, and ccache
      # can keep what was compiled with it.
      target_compile_options(${T_NAME} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
  target_compile_options(${T_NAME} PRIVATE ${SELVO_TEST_COMPILE_OPTIONS})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  # NO_PRETTY_VALUES: a parametrised case is named by its index or its own name, never by the bytes of
  # its parameter (which hold addresses, and so changed from build to build).
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SELVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    # A second variable goes through its own property: the test discovery splits lists apart.
    ENVIRONMENT_MODIFICATION "SELVO_BINARY_DIR=set:${CMAKE_BINARY_DIR}")
endfunction()

# selvo_addon(NAME Glendomar SOURCES ... LIBS ... [RESOURCES dir...] [LIBRARY_BESIDE]): an add-on library
# (build/addons/<NAME>.so, without the "lib" prefix) that links the common library and the glue, with
# the common library's resources (resources/common) and its own RESOURCES folders compiled in. With
# LIBRARY_BESIDE the library/ folders are not built in: the add-on's library is installed beside it.
# -Bsymbolic keeps each add-on's calls on its own copy of the glue and of the common library's globals,
# as separate add-on files are.
function(selvo_addon)
  cmake_parse_arguments(A "LIBRARY_BESIDE" "NAME" "SOURCES;LIBS;RESOURCES" ${ARGN})
  add_library(${A_NAME} MODULE ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/addons)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} selvo_common selvo_glue)
  target_link_options(${A_NAME} PRIVATE -Wl,-Bsymbolic)
  # Every symbol resolved at link time; but clang's sanitizer and fuzzer runtimes live in the executable,
  # so in a SELVO_FUZZ build a module's calls into them stay open until the host loads it.
  if(NOT SELVO_FUZZ)
    target_link_options(${A_NAME} PRIVATE -Wl,--no-undefined)
  endif()
  if(A_LIBRARY_BESIDE)
    selvo_embed_resources(${A_NAME} --library-beside ${CMAKE_SOURCE_DIR}/resources/common ${A_RESOURCES})
  else()
    selvo_embed_resources(${A_NAME} ${CMAKE_SOURCE_DIR}/resources/common ${A_RESOURCES})
  endif()
endfunction()

# selvo_embed_resources(target dir...): compiles the resource folders (string lists, dialogs, files,
# pictures, library folder lists, library parts; see host/rc/ResourceCompiler.cpp) into the target,
# which registers them as its resource module when it is loaded. Call it once per target.
function(selvo_embed_resources target)
  set(dirs)
  set(inputs)
  foreach(dir ${ARGN})
    if(dir STREQUAL "--library-beside")
      list(APPEND dirs ${dir})
      continue()
    endif()
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND dirs ${dir})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*)
    list(APPEND inputs ${files})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_Resources.cpp)
  # The list of input files, rewritten only when it changes: a removed resource file then compiles the
  # resources again, which the remaining (older) files alone would not.
  list(JOIN inputs "\n" input_list)
  file(CONFIGURE OUTPUT ${output}.inputs CONTENT "${input_list}\n" @ONLY)
  add_custom_command(OUTPUT ${output}
    COMMAND selvo-rc --out ${output} ${dirs}
    DEPENDS selvo-rc ${inputs} ${output}.inputs
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE selvo_gsroot selvo_glue)
endfunction()

# selvo_fuzz_target(NAME name SOURCES file.cpp... [LIBS lib...] [RESOURCES dir...]): one fuzz target,
# whose sources define LLVMFuzzerTestOneInput, with its seed corpus in tests/fuzz/corpus/<name>/ and, with
# RESOURCES, those resource folders compiled in as its own resource module.
# It is linked with a replay driver that feeds it every file of its corpus, registered with CTest as
# fuzz_replay.<name>, so every test run (the sanitizer pass too) replays the corpus and every crash kept
# in it. With SELVO_FUZZ=ON (clang) the same objects are also linked with libFuzzer as fuzz/fuzz_<name>,
# which the target fuzz_all builds (see scripts/fuzz.sh).
function(selvo_fuzz_target)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS;RESOURCES" ${ARGN})
  set(target fuzz_${F_NAME})
  # The target's own code is compiled once, for both drivers.
  add_library(${target}_objects OBJECT ${F_SOURCES})
  target_include_directories(${target}_objects PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target}_objects PUBLIC ${F_LIBS})
  if(F_RESOURCES)
    selvo_embed_resources(${target}_objects ${F_RESOURCES})
  endif()
  if(NOT TARGET selvo_fuzz_replay)
    add_library(selvo_fuzz_replay STATIC ${CMAKE_SOURCE_DIR}/tests/fuzz/support/ReplayMain.cpp)
  endif()
  add_executable(${target})
  target_link_libraries(${target} PRIVATE ${target}_objects selvo_fuzz_replay)
  add_test(NAME fuzz_replay.${F_NAME}
    COMMAND ${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${F_NAME})
  set_tests_properties(fuzz_replay.${F_NAME} PROPERTIES
    ENVIRONMENT "SELVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};SELVO_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(SELVO_FUZZ)
    add_executable(${target}_libfuzzer)
    target_link_libraries(${target}_libfuzzer PRIVATE ${target}_objects)
    target_link_options(${target}_libfuzzer PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target}_libfuzzer PROPERTIES OUTPUT_NAME ${target}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    if(NOT TARGET fuzz_all)
      add_custom_target(fuzz_all)  # what scripts/fuzz.sh builds
    endif()
    add_dependencies(fuzz_all ${target}_libfuzzer)
  endif()
endfunction()
