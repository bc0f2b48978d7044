// The text canvas bound: sizes up to INT_MAX never overflow and never pass the pixel budget.
#include "model/TextCanvas.h"

#include <gtest/gtest.h>

#include <climits>

namespace tarvex {
namespace {

TEST(TextCanvasTest, SizesAndRefusals) {
  struct Case {
    long long characters, fontSize;
    bool ok;
    long long width, height;
  } cases[] = {
      {5, 12, true, 120, 24},
      {1, 1, true, 2, 2},
      {1, 4096, true, 8192, 8192},     // 64 megapixels
                                       // exactly
      {1, 4097, false, 0, 0},          // just above
      {1000, 100, true, 200000, 200},  // a long text at a modest size: 40 megapixels
      {3000, 100, false, 0, 0},
      {5, INT_MAX, false, 0, 0},  // the product would overflow 64 bits
      {LLONG_MAX / 2, 12, false, 0, 0},
      {0, 12, false, 0, 0},
      {5, 0, false, 0, 0},
      {5, -3, false, 0, 0},
  };
  for (const Case& c : cases) {
    long long w = -1, h = -1;
    EXPECT_EQ(TextCanvasSize(c.characters, c.fontSize, w, h), c.ok) << c.characters << " at " << c.fontSize;
    EXPECT_EQ(w, c.width) << c.characters << " at " << c.fontSize;
    EXPECT_EQ(h, c.height) << c.characters << " at " << c.fontSize;
  }
}

}  // namespace
}  // namespace tarvex
