// Drawing tests draw texts, which Qt rasterises: like a headless job, the test program starts its
// QGuiApplication on Qt's offscreen platform before the first test.
#include <gtest/gtest.h>

#include "frame/TextureString.h"

namespace {

class HeadlessGui : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(tarvex::StartHeadlessGuiApplication()); }
};

const auto* const kHeadlessGui = ::testing::AddGlobalTestEnvironment(new HeadlessGui);

}  // namespace
