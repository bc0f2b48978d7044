// Pixel probes for rendering tests: compare a few chosen pixels with a tolerance and, when one
// is off, write the whole picture to the build folder so the failure can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "gl/PixelImage.h"

namespace tarvex::testing {

struct Probe {
  const char* what;
  int x;
  int row;  // 0 = bottom row
  int r, g, b;
};

// Checks every probe; on any miss saves the picture as <binary dir>/<name>.png.
inline void ExpectProbes(const CPixelImage& image, std::initializer_list<Probe> probes, int tolerance,
                         const std::string& name) {
  bool allGood = true;
  for (const Probe& p : probes) {
    ASSERT_TRUE(p.x >= 0 && p.x < image.Width() && p.row >= 0 && p.row < image.Height()) << p.what;
    const std::uint8_t* px = image.At(p.x, p.row);
    const bool good =
        std::abs(px[0] - p.r) <= tolerance && std::abs(px[1] - p.g) <= tolerance && std::abs(px[2] - p.b) <= tolerance;
    EXPECT_TRUE(good) << p.what << " at (" << p.x << ", " << p.row << "): got " << int(px[0]) << " " << int(px[1])
                      << " " << int(px[2]) << ", want " << p.r << " " << p.g << " " << p.b;
    allGood = allGood && good;
  }
  if (!allGood) {
    CPixelImage copy;
    ASSERT_TRUE(copy.SetSize(image.Width(), image.Height()));
    std::copy(image.Pixels(), image.Pixels() + std::size_t(image.Width()) * image.Height() * 4, copy.Pixels());
    copy.SetPath(std::string(TARVEX_BINARY_DIR) + "/" + name + ".png");
    if (copy.Save()) ADD_FAILURE() << "picture written to " << copy.Path();
  }
}

}  // namespace tarvex::testing
