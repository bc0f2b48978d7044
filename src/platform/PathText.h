// The parts of a file path as the program names them: folders are separated by '/', and a file
// name's extension runs from its last '.' to its end; a leading '.' (a hidden file) starts no
// extension.
#pragma once

#include <string>

namespace tarvex {

// The file name, without any folder.
std::string FileNameOf(const std::string& path);
// The folder with its final '/' ("" for a bare name).
std::string FolderOf(const std::string& path);
// The extension in lower case with its dot ("" when none).
std::string LowerExtension(const std::string& path);
// The path without its extension.
std::string WithoutExtension(const std::string& path);

}  // namespace tarvex
