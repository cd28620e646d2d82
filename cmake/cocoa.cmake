# The Objective-C++ code (*.mm) built against GNUstep's Foundation and AppKit, as one
# library of its own. It is built only where GNUstep and GCC's Objective-C++
# are found; nothing else in the program depends on it. Its tests join the
# test executable.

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
      # Tests and their helpers (which use the test framework) join the
      # test executable.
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
  add_library(cocoa STATIC ${cocoa_sources})
  target_link_libraries(cocoa PUBLIC base url skia ${cocoa_libs})
  target_sources(media_unittests PRIVATE ${cocoa_tests})
  # Whole: an object file that only adds categories to system classes has
  # no symbol anything refers to, and would be left out; so would the one
  # that registers the message pumps with the base code at start-up.
  target_link_libraries(media_unittests PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,cocoa>")
  message(STATUS "Cocoa library: GNUstep")
endif()
