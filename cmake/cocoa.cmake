# The Objective-C++ code (*.mm) built against GNUstep's Foundation and AppKit,
# with its tests, as one module the test executable loads when it runs them.
# It is built only where GNUstep and GCC's Objective-C++ are found; nothing
# else in the program depends on it.

find_program(GNUSTEP_CONFIG gnustep-config)
set(ORBELLE_COCOA OFF)
if(GNUSTEP_CONFIG AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${GNUSTEP_CONFIG} --objc-flags
                  OUTPUT_VARIABLE objc_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${GNUSTEP_CONFIG} --gui-libs
                  OUTPUT_VARIABLE cocoa_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(objc_flags UNIX_COMMAND "${objc_flags}")
  separate_arguments(cocoa_libs UNIX_COMMAND "${cocoa_libs}")
  # Keep the language and runtime flags; ours decide warnings, optimisation
  # and dependency files.
  list(FILTER objc_flags EXCLUDE REGEX "^(-MMD|-MP|-g|-O[0-9s]?|-Wall|-I\\.|-I/root/.*)$")
  # The framework's headers are the system's: their warnings are not ours.
  list(TRANSFORM objc_flags REPLACE "^-I" "-isystem")
  set(cocoa_probe ${CMAKE_BINARY_DIR}/cocoa_probe.mm)
  file(WRITE ${cocoa_probe} "#import <AppKit/AppKit.h>\nint main() { return [@\"x\" length] == 1 && [NSColor class] ? 0 : 1; }\n")
  try_compile(cocoa_compiles ${CMAKE_BINARY_DIR}/cocoa_probe
              SOURCES ${cocoa_probe}
              COMPILE_DEFINITIONS -x objective-c++ ${objc_flags}
              LINK_LIBRARIES ${cocoa_libs})
  if(cocoa_compiles)
    set(ORBELLE_COCOA ON)
  else()
    message(STATUS "GNUstep found, but Objective-C++ does not build: no Cocoa library")
  endif()
endif()

if(ORBELLE_COCOA)
  set(cocoa_dirs base platform ui skia)
  set(cocoa_sources "")
  set(cocoa_tests "")
  foreach(d IN LISTS cocoa_dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.mm)
    foreach(f IN LISTS found)
      # Tests and their helpers, which use the test framework.
      if(f MATCHES "_unittest\\.mm$" OR f MATCHES "/test/")
        list(APPEND cocoa_tests ${f})
      else()
        list(APPEND cocoa_sources ${f})
      endif()
    endforeach()
  endforeach()
  # Action and delegate methods take arguments the framework's selectors
  # fix, whether used or not.
  set_source_files_properties(${cocoa_sources} ${cocoa_tests} PROPERTIES
    LANGUAGE CXX COMPILE_OPTIONS "-x;objective-c++;${objc_flags};-Wno-unused-parameter")
  # The library and its tests form a module of their own that the test
  # executable loads only when it runs them: loading GNUstep and resolving
  # its classes would otherwise add tens of milliseconds to every child
  # process of the launcher. What the module uses of our own code comes from
  # the executable (which exports its symbols), so that there is one copy of
  # every singleton.
  add_library(cocoa_objects OBJECT ${cocoa_sources} ${cocoa_tests})
  set_target_properties(cocoa_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # For the headers only: objects are never linked against anything.
  foreach(c IN LISTS ORBELLE_COMPONENTS)
    target_link_libraries(cocoa_objects PRIVATE ${c})
    if(TARGET ${c}_test_support)
      target_link_libraries(cocoa_objects PRIVATE ${c}_test_support)
    endif()
  endforeach()
  target_link_libraries(cocoa_objects PRIVATE GTest::gtest GTest::gmock)
  add_library(media_unittests_cocoa MODULE $<TARGET_OBJECTS:cocoa_objects>)
  target_link_libraries(media_unittests_cocoa PRIVATE ${cocoa_libs})
  set_target_properties(media_unittests_cocoa PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # The executable keeps every function and object of our libraries that the
  # module needs, though nothing of its own uses them.
  set(cocoa_imports ${CMAKE_BINARY_DIR}/media_unittests_cocoa_imports.rsp)
  add_custom_command(OUTPUT ${cocoa_imports}
    COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/module_imports.sh
            $<TARGET_FILE:media_unittests_cocoa> ${cocoa_imports}
    DEPENDS media_unittests_cocoa ${CMAKE_SOURCE_DIR}/cmake/module_imports.sh
    VERBATIM
    COMMENT "Listing what the Cocoa test module takes from the executable")
  add_custom_target(media_unittests_cocoa_imports DEPENDS ${cocoa_imports})
  add_dependencies(media_unittests media_unittests_cocoa_imports)
  target_link_options(media_unittests PRIVATE "LINKER:@${cocoa_imports}")
  set_property(TARGET media_unittests APPEND PROPERTY LINK_DEPENDS ${cocoa_imports})
  # The module's test suites, so that the executable can tell from a filter
  # alone whether it may name one of them.
  set(cocoa_test_suites "")
  foreach(f IN LISTS cocoa_tests)
    file(STRINGS ${f} test_lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    foreach(line IN LISTS test_lines)
      string(REGEX REPLACE "^[A-Z_]+\\(([A-Za-z0-9_]+),.*" "\\1" suite "${line}")
      list(APPEND cocoa_test_suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES cocoa_test_suites)
  list(JOIN cocoa_test_suites ":" cocoa_test_suites)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/media/test/run_all_unittests.cc APPEND PROPERTY
    COMPILE_DEFINITIONS ORBELLE_COCOA_TESTS_MODULE="$<TARGET_FILE_NAME:media_unittests_cocoa>"
                        ORBELLE_COCOA_TEST_SUITES="${cocoa_test_suites}")
  message(STATUS "Cocoa library: GNUstep")
endif()
