# Fails when a file in the folders below the windows includes a window's or a
# dialog's header: the load, the label job and the print run must build and run
# without any window.
#
#   cmake -DSOURCE_ROOT=<tree> -P CheckLayers.cmake
#
# Checked: every source and header in orders/, labels/, settings/, platform/,
# engine/, renderer/ and packaging/ (the build's icon writer).
# Forbidden: anything from app/, setup/, udleditor/, formateditor/ or preview/, however it is spelled
# ("app/MainFRM.h", <app/...>, "../setup/SetupForm.h"), and any header of those
# folders named without its folder.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()

set(lower_folders orders labels settings platform engine renderer packaging)
set(window_folders app setup udleditor formateditor preview)

set(window_headers)
foreach(folder IN LISTS window_folders)
  file(GLOB headers RELATIVE "${SOURCE_ROOT}/${folder}" "${SOURCE_ROOT}/${folder}/*.h")
  list(APPEND window_headers ${headers})
endforeach()

set(checked 0)
set(violations)
foreach(folder IN LISTS lower_folders)
  file(GLOB_RECURSE sources "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "^(\\.\\.?/)+" "" path "${included}")
      get_filename_component(name "${path}" NAME)
      set(bad FALSE)
      foreach(window_folder IN LISTS window_folders)
        if(path MATCHES "^${window_folder}/")
          set(bad TRUE)
        endif()
      endforeach()
      if(NOT path MATCHES "/" AND name IN_LIST window_headers)
        set(bad TRUE)
      endif()
      if(bad)
        file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${source}")
        list(APPEND violations "${shown} includes ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "No sources found under ${SOURCE_ROOT}")
endif()
if(violations)
  list(JOIN violations "\n  " shown)
  message(FATAL_ERROR "Below the windows, a window's or dialog's header is included:\n  ${shown}")
endif()
message(STATUS "${checked} files below the windows include no window or dialog header")
