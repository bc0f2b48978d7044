/*
 * Answers every question about a picture file name from one table. A path's lower-cased extension
 * is matched against each type's extensions in table order, and the first match gives its format
 * and whether it opens by name; a name matching no row is None and does not open.
 */
#include "io/PictureTypes.h"

#include "platform/PathText.h"

namespace tarvex {

namespace {

constexpr PictureType kPictureTypes[] = {
    {PictureFormat::Png, {".png", nullptr}, ".png", true},    {PictureFormat::Jpeg, {".jpg", ".jpeg"}, ".jpeg", true},
    {PictureFormat::Gif, {".gif", nullptr}, ".gif", true},    {PictureFormat::Bmp, {".bmp", nullptr}, ".bmp", true},
    {PictureFormat::Tiff, {".tif", ".tiff"}, ".tiff", false},
};

const PictureType* TypeOf(const std::string& path) {
  const std::string ext = LowerExtension(path);
  for (const PictureType& t : kPictureTypes)
    for (const char* e : t.extensions)
      if (e && ext == e) return &t;
  return nullptr;
}

}  // namespace

std::span<const PictureType> PictureTypes() { return kPictureTypes; }

PictureFormat PictureFormatOf(const std::string& path) {
  const PictureType* t = TypeOf(path);
  return t ? t->format : PictureFormat::None;
}

bool OpensAsPicture(const std::string& path) {
  const PictureType* t = TypeOf(path);
  return t && t->opensByName;
}

std::string PictureExtensionList() {
  std::string list;
  std::string last;
  for (const PictureType& t : kPictureTypes)
    for (const char* e : t.extensions) {
      if (!e) continue;
      // Each extension is held back one step so that the last can be joined with "or": the table
      // gives ".png, .jpg, .jpeg, .gif, .bmp, .tif or .tiff".
      if (!last.empty()) list += (list.empty() ? "" : ", ") + last;
      last = e;
    }
  return list + (list.empty() ? "" : " or ") + last;
}

}  // namespace tarvex
