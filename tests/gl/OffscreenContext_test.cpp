// The off-screen context: created with no window system, fixed-function drawing, depth
// buffer, display lists surviving a resize, and bottom-up pixel read-back.
#include "gl/OffscreenContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "../support/PixelProbe.h"
#include "gl/PixelImage.h"

namespace tarvex {
namespace {

using testing::ExpectProbes;

// The fixture's static helpers are shared by every test here; each test still makes its own
// context current before calling them.
class OffscreenContextTest : public ::testing::Test {
 protected:
  // CI machines have no display server; make sure nothing here quietly depends on one.
  static void SetUpTestSuite() {
    // Clearing these once, before the first test, changes the environment for the rest of the test
    // binary.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }

  // Pixel coordinates: (0, 0) is the bottom-left corner, z in [-1, 1] (near is -1).
  static void PixelProjection(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With near = 1 and far = -1 the given z equals the normalised depth, so z = -0.5 lands at
    // window depth 0.25 and z = 0.5 at 0.75, and GL_LESS keeps the smaller z.
    glOrtho(0, w, 0, h, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  static void Quad(double x0, double y0, double x1, double y1, double z) {
    glBegin(GL_QUADS);
    glVertex3d(x0, y0, z);
    glVertex3d(x1, y0, z);
    glVertex3d(x1, y1, z);
    glVertex3d(x0, y1, z);
    glEnd();
  }

  // EXPECT rather than ASSERT lets a failed read still return the zero-filled image, so the probes
  // that follow report the wrong pixels.
  static CPixelImage Read(const GlContext& context) {
    CPixelImage image;
    EXPECT_TRUE(image.SetSize(context.Width(), context.Height()));
    EXPECT_TRUE(context.ReadPixels(image.Pixels()));
    return image;
  }
};

TEST_F(OffscreenContextTest, DrawsFixedFunctionQuadReadBottomRowFirst) {
  OffscreenContext context(64, 48);
  ASSERT_TRUE(context.Valid()) << context.Error();
  ASSERT_TRUE(context.MakeCurrent());
  EXPECT_EQ(context.Width(), 64);
  EXPECT_EQ(context.Height(), 48);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // A non-null version string shows that a context really is current.
  ASSERT_NE(version, nullptr);

  PixelProjection(64, 48);
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(1, 0, 0);
  Quad(8, 4, 24, 16, 0);  // lower left
  // glFinish makes sure drawing is complete before the pixels are read back.
  glFinish();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  const CPixelImage image = Read(context);
  // The clear colour 0.2, 0.4, 0.6 reads back as 51, 102, 153; "above quad" at row 40 would turn
  // red if rows came back top row first.
  ExpectProbes(image,
               {{"quad", 16, 10, 255, 0, 0},
                {"left of quad", 4, 10, 51, 102, 153},
                {"above quad", 16, 40, 51, 102, 153},
                {"top right", 63, 47, 51, 102, 153}},
               2, "offscreen_quad");
}

TEST_F(OffscreenContextTest, DepthBufferKeepsNearerQuadAndListsSurviveResize) {
  OffscreenContext context(64, 48);
  ASSERT_TRUE(context.Valid()) << context.Error();
  ASSERT_TRUE(context.MakeCurrent());
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_GE(depthBits, 24);

  // Near green quad first, far blue quad over it: the depth test must keep the green one.
  const GLuint list = glGenLists(1);
  // glGenLists returns 0 when it cannot reserve a name.
  ASSERT_NE(list, 0u);
  glNewList(list, GL_COMPILE);
  glColor3f(0, 1, 0);
  Quad(0, 0, 20, 20, -0.5);
  glColor3f(0, 0, 1);
  Quad(10, 10, 30, 30, 0.5);
  glEndList();

  auto drawFrame = [&](int w, int h) {
    PixelProjection(w, h);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    // Clearing depth to 1.0 lets the first fragment at any depth below 1 pass GL_LESS.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(list);
    glFinish();
  };
  drawFrame(64, 48);
  // (15, 15) lies inside both quads, (25, 25) only inside the blue one, and (50, 40) outside both.
  ExpectProbes(Read(context),
               {{"overlap keeps near green", 15, 15, 0, 255, 0},
                {"far blue alone", 25, 25, 0, 0, 255},
                {"background", 50, 40, 0, 0, 0}},
               2, "offscreen_depth");

  ASSERT_TRUE(context.Resize(40, 36)) << context.Error();
  EXPECT_EQ(context.Width(), 40);
  EXPECT_EQ(context.Height(), 36);
  // The list compiled before Resize must still be known afterwards, so Resize cannot drop the
  // context's display lists.
  EXPECT_TRUE(glIsList(list));
  drawFrame(40, 36);
  ExpectProbes(Read(context),
               {{"overlap after resize", 15, 15, 0, 255, 0}, {"top right after resize", 39, 35, 0, 0, 0}}, 2,
               "offscreen_resized");
  glDeleteLists(list, 1);
}

TEST_F(OffscreenContextTest, SizesBelowOneAreRefused) {
  struct Row {
    int w, h;
  };
  for (const Row& row : {Row{0, 10}, Row{10, 0}, Row{-3, 5}}) {
    OffscreenContext context(row.w, row.h);
    EXPECT_FALSE(context.Valid()) << row.w << "x" << row.h;
    // An invalid context must also refuse MakeCurrent and explain the failure through Error.
    EXPECT_FALSE(context.MakeCurrent());
    EXPECT_FALSE(context.Error().empty());
  }
  OffscreenContext context(16, 8);
  ASSERT_TRUE(context.Valid()) << context.Error();
  // A refused resize must leave both the old size and a context that can still be made current.
  EXPECT_FALSE(context.Resize(0, 8));
  EXPECT_EQ(context.Width(), 16);
  EXPECT_TRUE(context.MakeCurrent());
}

TEST(SurfaceSize, PicturesBeyondTheImplementationOrThePixelLimitAreRefused) {
  struct Row {
    const char* what;
    int w, h, maxW, maxH;
    bool ok;
  };
  for (const Row& row : {
           // 16384 x 4096 (67,108,864 pixels) passes while 16384 x 16384 (268,435,456) fails, so
           // the pixel limit lies between them; limits of 0 count as unknown, yet INT_MAX x
           // INT_MAX is still refused.
           Row{"ordinary", 775, 560, 16384, 16384, true},
           Row{"at the implementation's sides", 16384, 4096, 16384, 16384, true},
           Row{"limits unknown", 4000, 3000, 0, 0, true},
           Row{"wider than the implementation", 100000000, 1, 16384, 16384, false},
           Row{"taller than the implementation", 1, 16385, 16384, 16384, false},
           Row{"within the sides, beyond the pixel limit", 16384, 16384, 16384, 16384, false},
           Row{"largest ints, limits unknown", INT_MAX, INT_MAX, 0, 0, false},
           Row{"empty", 0, 5, 16384, 16384, false},
       }) {
    // An empty problem string means the size is accepted.
    const std::string problem = SurfaceSizeProblem(row.w, row.h, row.maxW, row.maxH);
    EXPECT_EQ(problem.empty(), row.ok) << row.what << ": " << problem;
  }
}

TEST_F(OffscreenContextTest, HugeSurfaceIsRefusedAtOnceAndTheOldOneKept) {
  OffscreenContext context(16, 8);
  ASSERT_TRUE(context.Valid()) << context.Error();
  EXPECT_FALSE(context.Resize(100000000, 1));
  // The error message has to name the size that was asked for, written as "width x height".
  EXPECT_NE(context.Error().find("100000000 x 1"), std::string::npos) << context.Error();
  EXPECT_EQ(context.Width(), 16);
  EXPECT_TRUE(context.MakeCurrent());
  OffscreenContext huge(100000000, 1);
  EXPECT_FALSE(huge.Valid());
}

TEST_F(OffscreenContextTest, TwoContextsKeepTheirOwnPixels) {
  OffscreenContext a(8, 8), b(8, 8);
  ASSERT_TRUE(a.Valid() && b.Valid());
  ASSERT_TRUE(a.MakeCurrent());
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(b.MakeCurrent());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(a.MakeCurrent());
  // A tolerance of 0 works because both clear colours have channels that are exactly 0 or 1.
  ExpectProbes(Read(a), {{"a stays red", 4, 4, 255, 0, 0}}, 0, "offscreen_two_a");
  ASSERT_TRUE(b.MakeCurrent());
  ExpectProbes(Read(b), {{"b stays blue", 4, 4, 0, 0, 255}}, 0, "offscreen_two_b");
}

// A picture job creates its context on a helper thread and draws on the main one: what the
// helper compiled stays usable once the context is released there and bound here.
TEST_F(OffscreenContextTest, ContextReleasedByItsThreadDrawsOnAnother) {
  // The unique_ptr lives outside the thread so the context outlives the helper that created it.
  std::unique_ptr<OffscreenContext> context;
  GLuint list = 0;
  std::thread helper([&] {
    context = std::make_unique<OffscreenContext>(32, 24);
    // Returning early leaves list at 0, which the ASSERT after join catches.
    if (!context->Valid()) return;
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor3f(0, 1, 0);
    Quad(0, 0, 16, 24, 0);  // left half
    glEndList();
    context->Release();
    context->Release();  // harmless when no longer current
  });
  // join orders the helper's writes to context and list before they are read here.
  helper.join();
  ASSERT_TRUE(context->Valid()) << context->Error();
  ASSERT_NE(list, 0u);
  context->Release();  // not current on this thread: nothing to undo
  ASSERT_TRUE(context->MakeCurrent());
  PixelProjection(32, 24);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glCallList(list);
  glFinish();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // (8, 12) lies inside the quad, which spans columns 0 to 16; (24, 12) lies in the right half,
  // which the list never draws.
  ExpectProbes(Read(*context), {{"list drawn", 8, 12, 0, 255, 0}, {"outside the list", 24, 12, 0, 0, 0}}, 0,
               "offscreen_other_thread");
  glDeleteLists(list, 1);
}

}  // namespace
}  // namespace tarvex
