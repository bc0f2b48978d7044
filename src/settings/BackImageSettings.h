// Settings of the background picture ([BackImageDraw]): whether it is shown and its file path.
// Storing the path loads nothing; the picture drawer loads it.
#pragma once

#include <string>

namespace tarvex {

struct CBackImageSettings {
  bool DrawFlg = true;
  std::string FileName;  // UTF-8 path

  bool operator==(const CBackImageSettings&) const = default;
};

}  // namespace tarvex
