# The source folders are the layers' parts. Each row names a folder, the layer whose library it
# builds into, and the folders it may include; rows run from the bottom up, and a folder may only
# include folders of earlier rows, so no arrow points up and no two folders include each other.
# The same table makes the build: every folder is one static library, tarvex_<folder>, linking the
# libraries of the folders it may include (CMakeLists.txt). A new arrow is a decision about the
# design, so it is made here, in one place, and a test (FolderArrows) fails on any include that
# this table does not allow. Run as: cmake -DSOURCE_DIR=<src> -P FolderArrows.cmake
#
#   folder     layer   may include
set(TARVEX_FOLDER_ARROWS
  "platform  core"
  "data      core    platform"
  "io        core    data platform"
  "settings  core    io platform"
  "model     core    data settings platform"
  "schema    core    model settings io platform"
  "document  core    schema model settings io data platform"
  "gl        render  settings io platform"
  "frame     render  gl model settings platform"
  "graph     render  frame gl model settings data platform"
  "cli       render  graph frame gl document schema model settings io data platform"
  "dialogs   ui      frame schema model settings data platform"
  "desktop   ui      dialogs graph frame gl document schema model settings io data platform"
  "app       ui      cli desktop"
)

# Splits the table into TARVEX_FOLDERS (bottom up), TARVEX_LAYER_<folder> and TARVEX_ARROWS_<folder>.
macro(tarvex_read_folder_arrows)
  set(TARVEX_FOLDERS "")
  foreach(_row IN LISTS TARVEX_FOLDER_ARROWS)
    string(REGEX REPLACE "[ \t]+" ";" _parts "${_row}")
    list(POP_FRONT _parts _folder _layer)
    set(TARVEX_LAYER_${_folder} ${_layer})
    set(TARVEX_ARROWS_${_folder} ${_parts})
    list(APPEND TARVEX_FOLDERS ${_folder})
  endforeach()
endmacro()

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  if(NOT SOURCE_DIR)
    message(FATAL_ERROR "FolderArrows.cmake: pass -DSOURCE_DIR=<the src folder>")
  endif()
  get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
  tarvex_read_folder_arrows()
  set(_bad 0)
  # The table itself: every arrow points to a folder of an earlier row.
  set(_below "")
  foreach(_folder IN LISTS TARVEX_FOLDERS)
    foreach(_to IN LISTS TARVEX_ARROWS_${_folder})
      if(NOT _to IN_LIST _below)
        message(SEND_ERROR "cmake/FolderArrows.cmake: ${_folder} -> ${_to} does not point down the table")
        math(EXPR _bad "${_bad} + 1")
      endif()
    endforeach()
    list(APPEND _below ${_folder})
  endforeach()
  file(GLOB _dirs LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
  foreach(_dir IN LISTS _dirs)
    if(IS_DIRECTORY "${SOURCE_DIR}/${_dir}" AND NOT _dir IN_LIST TARVEX_FOLDERS)
      message(SEND_ERROR "src/${_dir} has no row in cmake/FolderArrows.cmake")
      math(EXPR _bad "${_bad} + 1")
    endif()
  endforeach()
  file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
  foreach(_file IN LISTS _files)
    string(REGEX MATCH "^[^/]+" _from "${_file}")
    if(_from STREQUAL _file)
      message(SEND_ERROR "src/${_file}: every source lives in a layer folder")
      math(EXPR _bad "${_bad} + 1")
      continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*" "\\1" _to "${_line}")
      if(NOT _to STREQUAL _from AND NOT _to IN_LIST TARVEX_ARROWS_${_from})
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
    message(FATAL_ERROR "${_bad} fault(s) against the folder arrows")
  endif()
endif()
