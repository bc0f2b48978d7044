# Which source folders may include headers of which others. A new arrow is a decision about the
# design, so it is made here, in one place, and a test (check_folder_arrows) fails on any include
# that this table does not allow. Run as: cmake -DSOURCE_DIR=<src> -P FolderArrows.cmake
#
# The desktop (app) sits on top, the settings dialogs just below it; platform at the bottom. The drawing folders (graph, frame,
# view) still lean on each other: the graph object owns the frame drawers and the camera, and
# the frame drawers read the graph object. Those arrows are listed so they cannot spread further.
set(TARVEX_FOLDER_ARROWS
  "app:data,dialogs,frame,graph,io,platform,settings,view"
  "dialogs:data,frame,graph,platform,settings,view"
  "data:platform"
  "io:data,platform"
  "settings:graph,io,platform"
  "graph:data,frame,platform,settings,view"
  "frame:data,graph,platform,settings,view"
  "view:graph,platform,settings"
  "platform:"
)

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  if(NOT SOURCE_DIR)
    message(FATAL_ERROR "FolderArrows.cmake: pass -DSOURCE_DIR=<the src folder>")
  endif()
  get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
  set(_known "")
  foreach(_row IN LISTS TARVEX_FOLDER_ARROWS)
    string(REPLACE ":" ";" _parts "${_row}")
    list(GET _parts 0 _from)
    list(APPEND _known ${_from})
    list(LENGTH _parts _n)
    if(_n GREATER 1)
      list(GET _parts 1 _to)
      string(REPLACE "," ";" _allowed_${_from} "${_to}")
    endif()
  endforeach()
  file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
  set(_bad 0)
  foreach(_file IN LISTS _files)
    string(REGEX MATCH "^[^/]+" _from "${_file}")
    if(NOT _from IN_LIST _known)
      message(SEND_ERROR "${_file}: folder ${_from} has no row in cmake/FolderArrows.cmake")
      math(EXPR _bad "${_bad} + 1")
      continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*" "\\1" _to "${_line}")
      if(NOT _to STREQUAL _from AND NOT _to IN_LIST _allowed_${_from})
        string(STRIP "${_line}" _line)
        message(SEND_ERROR "${_file}: ${_from} may not include ${_to} (${_line}); see cmake/FolderArrows.cmake")
        math(EXPR _bad "${_bad} + 1")
      endif()
    endforeach()
  endforeach()
  list(LENGTH _files _count)
  if(_count EQUAL 0)
    message(FATAL_ERROR "no source files under ${SOURCE_DIR}")
  endif()
  if(_bad GREATER 0)
    message(FATAL_ERROR "${_bad} include(s) against the folder arrows")
  endif()
endif()
