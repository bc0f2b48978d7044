# The layer of a source file follows from its path and name:
#   ui     - everything in src/dialogs, and files named *Window, *Widget, *MainFrame, *Dialog,
#            *Dlg*, Ui* or Desktop*
#   render - files named *Draw, *Texture*, TextureString, PixelImage, Gl*, *Context
#   core   - everything else (no OpenGL, no Qt)
# Tests and benchmarks use the same rule to pick the library they link.
function(tarvex_layer_of path out)
  get_filename_component(_name ${path} NAME_WE)
  string(REGEX REPLACE "_(test|bench|fuzz)$" "" _name "${_name}")
  if(path MATCHES "/src/dialogs/" OR _name MATCHES "(Window|Widget|MainFrame|Dialog)$|Dlg|^Ui|^Desktop")
    set(${out} ui PARENT_SCOPE)
  elseif(_name MATCHES "Draw$|Texture|^PixelImage$|^Gl|Context$|^Render")
    set(${out} render PARENT_SCOPE)
  else()
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()
