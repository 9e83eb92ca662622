# Small helpers shared by every folder's CMakeLists.txt.

function(letrova_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Adds every direct child folder that has a CMakeLists.txt, in name order, so that
# parallel work on sibling folders never edits the same list.
function(letrova_add_child_directories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Project warning flags for a target of our own code.
function(letrova_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LETROVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # In a batch every source is an included file, so GCC takes a source's own classes whose members use its
  # anonymous namespace (coroutine frames too) for the header hazard this warning is for.
  if(LETROVA_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# letrova_library(NAME SOURCES... [DEPS ...]): a static library of project code.
function(letrova_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  letrova_warnings(${name})
endfunction()

# letrova_test(NAME SOURCES... DEPS ...): a GoogleTest binary registered with CTest.
function(letrova_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    LETROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LETROVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The test code itself is compiled lightly optimised: the code under test comes from the libraries, optimised as
  # configured, and the test bodies (the framework's macros above all) then compile in about half the time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Og>)
  letrova_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
