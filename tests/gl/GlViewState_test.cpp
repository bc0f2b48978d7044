// The view's OpenGL set-up: the texture-capable rule, the text scale and the initial state as
// a real context reports it.
#include "gl/GlViewState.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "gl/OffscreenContext.h"

namespace tarvex {
namespace {

// The rows pin the rule: version 1.1.0 passes only once the maximum texture size reaches 8192
// (8191 fails), versions 1.5, 2.1, 4.5 and a bare "1" pass whatever the size, even 0, and a null
// version string fails.
TEST(GlViewStateTest, TextureCapableFollowsVersionAndMaximumSize) {
  struct Row {
    const char* version;
    int maxSize;
    bool capable;
  };
  const Row rows[] = {
      {"1.1.0", 4096, false},
      {"1.1.0", 8191, false},
      {"1.1.0", 8192, true},
      {"1.5 Mesa", 16384, true},
      {"2.1 Mesa", 0, true},
      {"2.1", 4096, true},
      {"4.5 (Compatibility Profile) Mesa", 1024, true},
      {"1", 0, true},
      {nullptr, 16384, false},
  };
  // A null version is printed as "(null)" because streaming a null char pointer into an ostream is
  // undefined.
  for (const Row& row : rows)
    EXPECT_EQ(TextureCapable(row.version, row.maxSize), row.capable)
        << (row.version ? row.version : "(null)") << " / " << row.maxSize;
}

TEST(GlViewStateTest, TextScaleFollowsScreenResolution) {
  EXPECT_DOUBLE_EQ(TextScaleFromResolution(kDefaultScreenResolution), 0.03);
  // At 144 the scale is 0.045, half as large again as the 0.03 given for the default resolution.
  EXPECT_DOUBLE_EQ(TextScaleFromResolution(144.0), 0.045);
}

TEST(GlViewStateTest, InitialStateAsTheContextReportsIt) {
  OffscreenContext context(16, 16);
  ASSERT_TRUE(context.Valid()) << context.Error();
  ASSERT_TRUE(context.MakeCurrent());
  // QueryTextureCapable reads the bound context, so it can only run after MakeCurrent succeeds.
  EXPECT_TRUE(QueryTextureCapable());

  // Leave a moved model-view matrix and another matrix mode behind: the state must end in
  // model-view mode with the identity.
  glMatrixMode(GL_MODELVIEW);
  glTranslated(1, 2, 3);
  glMatrixMode(GL_PROJECTION);
  ApplyInitialGlState(ColorRGB{0.25, 0.5, 1.0});
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLdouble modelView[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  // In the column-major 4 x 4 matrix, i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal, so
  // this checks for exactly the identity.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(modelView[i], (i % 5 == 0) ? 1.0 : 0.0) << i;

  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_FLOAT_EQ(clear[0], 0.25f);
  EXPECT_FLOAT_EQ(clear[1], 0.5f);
  EXPECT_FLOAT_EQ(clear[2], 1.0f);
  // The clear alpha is expected to be 0 even though ColorRGB carries no alpha.
  EXPECT_FLOAT_EQ(clear[3], 0.0f);

  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_AUTO_NORMAL));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "lighting belongs to the drawers that need it";
  GLint depthFunc = 0, twoSide = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
  EXPECT_EQ(depthFunc, GL_LESS);
  // GL reports a boolean state such as two-sided lighting as the integer 1 when it is on.
  EXPECT_EQ(twoSide, 1);

  GLfloat light[4], diffuse[4], specular[4], shininess = 0;
  glGetLightfv(GL_LIGHT0, GL_POSITION, light);
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
  // A w of 0 makes light 0 directional, shining along the z axis.
  EXPECT_EQ((std::vector<float>(light, light + 4)), (std::vector<float>{0, 0, 10, 0}));
  EXPECT_FLOAT_EQ(diffuse[0], 0.8f);
  EXPECT_FLOAT_EQ(diffuse[3], 1.0f);
  EXPECT_FLOAT_EQ(specular[2], 0.9f);
  EXPECT_FLOAT_EQ(shininess, 50.0f);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::uint8_t pixel[4] = {};
  ASSERT_TRUE(ReadCurrentPixels(1, 1, pixel));
  // 0.25 * 255 = 63.75 and 0.5 * 255 = 127.5, so the stored byte may round either way; the
  // tolerance of 1 allows for that.
  EXPECT_NEAR(pixel[0], 64, 1);
  EXPECT_NEAR(pixel[1], 128, 1);
  EXPECT_EQ(pixel[2], 255);
}

}  // namespace
}  // namespace tarvex
