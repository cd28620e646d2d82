# A component is one folder of the tree built as one static library.
#
# Its sources are found by glob so that adding a file needs no edit here:
#  - *_unittest.cc files go into the test executable;
#  - *_benchmark.cc and *_fuzzer.cc files belong to bench/ and fuzz/;
#  - test support (files under a test/ folder, or named mock_*, fake_*, test_*,
#    *_test_util*, *_test_helpers*, *_test_base*) goes into <name>_test_support, which may
#    use gtest and gmock; the library itself never does;
#  - anything under a testdata/ or fixtures/ folder is data, not code;
#  - a test/tools/ folder holds programs its own CMakeLists.txt builds.
# A folder with its own CMakeLists.txt adds further targets (helpers, generated
# code); it is included after the library exists. A subfolder that is a
# component of its own is left to it with EXCLUDE.

set(ORBELLE_COMPONENTS "" CACHE INTERNAL "")
set(ORBELLE_TEST_SOURCES "" CACHE INTERNAL "")

function(orbelle_component name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/${ARG_DIR})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cc ${dir}/*.c)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER all EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${excluded}/")
  endforeach()
  set(lib_sources "")
  set(support_sources "")
  set(test_sources "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    get_filename_component(base_name ${f} NAME)
    if(rel MATCHES "/(testdata|fixtures)/" OR rel MATCHES "/test/tools/")
      continue()
    elseif(base_name MATCHES "_unittest\\.cc$")
      list(APPEND test_sources ${f})
    elseif(base_name MATCHES "_(benchmark|fuzzer)\\.cc$")
      continue()
    elseif(rel MATCHES "/test/" OR base_name MATCHES "^(mock_|fake_|test_)"
           OR base_name MATCHES "_test_(util|helpers|support|base)")
      list(APPEND support_sources ${f})
    else()
      list(APPEND lib_sources ${f})
    endif()
  endforeach()
  # The test executable's main is not support code.
  list(FILTER support_sources EXCLUDE REGEX "run_all_unittests\\.cc$")

  if(lib_sources)
    add_library(${name} STATIC ${lib_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/gen)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/gen)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  if(support_sources)
    add_library(${name}_test_support STATIC ${support_sources})
    set(support_deps "")
    foreach(d IN LISTS ARG_DEPS)
      if(TARGET ${d}_test_support)
        list(APPEND support_deps ${d}_test_support)
      endif()
    endforeach()
    target_link_libraries(${name}_test_support PUBLIC ${name} ${support_deps}
      GTest::gtest GTest::gmock PkgConfig::LIBXML2)
  endif()

  if(EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()

  set(ORBELLE_COMPONENTS ${ORBELLE_COMPONENTS} ${name} CACHE INTERNAL "")
  set(ORBELLE_TEST_SOURCES ${ORBELLE_TEST_SOURCES} ${test_sources} CACHE INTERNAL "")
endfunction()

# The one test executable: every *_unittest.cc of every component.
function(orbelle_test_executable name)
  cmake_parse_arguments(ARG "" "MAIN" "" ${ARGN})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/${ARG_MAIN} ${ORBELLE_TEST_SOURCES})
  foreach(c IN LISTS ORBELLE_COMPONENTS)
    target_link_libraries(${name} PRIVATE ${c})
    if(TARGET ${c}_test_support)
      target_link_libraries(${name} PRIVATE ${c}_test_support)
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  # Stack traces name our own functions.
  target_link_options(${name} PRIVATE -rdynamic)
endfunction()
