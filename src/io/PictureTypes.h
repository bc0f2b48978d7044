// The picture file types in one table: their extensions, which of them open as a background or
// plane picture, and their order in the picture save dialog's filter. Everything that asks what
// a picture file is asks this table.
#pragma once

#include <span>
#include <string>

namespace tarvex {

enum class PictureFormat { None, Png, Jpeg, Gif, Bmp, Tiff };

struct PictureType {
  PictureFormat format;
  // Lower case with the dot, as the usage text lists them; a second one may be nullptr.
  const char* extensions[2];
  // What the save dialog's filter of this type writes.
  const char* saveExtension;
  // A file of this type opened by name (or named in a batch file) is a background picture.
  bool opensByName;
};

// The types in the save dialog's filter order (filter index 1 is the first row).
std::span<const PictureType> PictureTypes();
// The format a path's extension names (None for any other).
PictureFormat PictureFormatOf(const std::string& path);
// Whether a file of this name opens as a background picture.
bool OpensAsPicture(const std::string& path);
// Every extension the program writes pictures to, as a list for messages: ".png, .jpg or .tiff".
std::string PictureExtensionList();

}  // namespace tarvex
