# FFmpeg for the media library, as the target orbelle_ffmpeg.
#
# Its three libraries bring about a hundred more with them; loading them at
# start-up cost every process (each child of the test launcher) some 47 ms,
# though most never call FFmpeg. So where we can, nothing is linked with
# FFmpeg: media/ffmpeg/ffmpeg_loader.cc gives each function we call
# (media/ffmpeg/ffmpeg_functions.inc) a stub that loads libavformat, by the
# SONAME found here, on the first call. Elsewhere, or with the option off,
# FFmpeg is linked as any library.

option(ORBELLE_FFMPEG_ON_DEMAND "Load FFmpeg on its first use (x86-64 Linux only)" ON)

set(orbelle_ffmpeg_soname "")
if(ORBELLE_FFMPEG_ON_DEMAND AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(avformat_library "")
  foreach(library IN LISTS FFMPEG_LINK_LIBRARIES)
    if(library MATCHES "/libavformat\\.so$")
      set(avformat_library ${library})
    endif()
  endforeach()
  if(avformat_library AND CMAKE_OBJDUMP)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${avformat_library}
                    OUTPUT_VARIABLE avformat_headers ERROR_QUIET)
    if(avformat_headers MATCHES "SONAME +([^\n ]+)")
      set(orbelle_ffmpeg_soname ${CMAKE_MATCH_1})
    endif()
  endif()
  if(NOT orbelle_ffmpeg_soname)
    message(STATUS "No SONAME found for libavformat (${avformat_library}): FFmpeg is linked")
  endif()
endif()

add_library(orbelle_ffmpeg INTERFACE)
if(orbelle_ffmpeg_soname)
  # FFmpeg's headers and flags, without its libraries.
  get_target_property(ffmpeg_includes PkgConfig::FFMPEG INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(ffmpeg_options PkgConfig::FFMPEG INTERFACE_COMPILE_OPTIONS)
  if(ffmpeg_includes)
    target_include_directories(orbelle_ffmpeg INTERFACE ${ffmpeg_includes})
  endif()
  if(ffmpeg_options)
    target_compile_options(orbelle_ffmpeg INTERFACE ${ffmpeg_options})
  endif()
  target_link_libraries(orbelle_ffmpeg INTERFACE ${CMAKE_DL_LIBS})
  # Only the loader and its test need to know; the rest of the code calls
  # FFmpeg either way.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/media/ffmpeg/ffmpeg_loader.cc PROPERTIES
    COMPILE_DEFINITIONS "ORBELLE_FFMPEG_ON_DEMAND;ORBELLE_FFMPEG_LIBRARY=\"${orbelle_ffmpeg_soname}\"")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/media/ffmpeg/ffmpeg_loader_unittest.cc
    PROPERTIES COMPILE_DEFINITIONS ORBELLE_FFMPEG_ON_DEMAND)
  message(STATUS "FFmpeg: loaded on first use (${orbelle_ffmpeg_soname})")
else()
  target_link_libraries(orbelle_ffmpeg INTERFACE PkgConfig::FFMPEG)
  message(STATUS "FFmpeg: linked")
endif()
