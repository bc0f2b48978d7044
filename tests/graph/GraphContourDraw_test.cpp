// Surfaces drawn off-screen: legend colours at the ends of a tilted plane seen from above, a band
// boundary where the colour map puts it (with the colour texture and with band pieces), lines
// over the surface, shading by the angle to the light, the range clip planes, an empty data set;
// the colour texture as uploaded; and the chunking of element lists.
#include "graph/GraphContourDraw.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../support/PixelProbe.h"
#include "cli/RenderJob.h"
#include "gl/GlViewState.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"
#include "model/ContourGeometry.h"

namespace tarvex {
namespace {

// Expected colour in bytes.
struct Rgb {
  int r, g, b;
};

Rgb LegendByte(int i) {
  const ColorRGB c = CContourColorMap::DefaultLegendColor(i);
  return {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
}

// Entry of the colour table of `count` colours, as texture bytes.
Rgb TableByte(int count, int entry) {
  CContourColorMap map;
  map.ColorCount = count;
  map.BuildColorTable();
  const ColorRGB& c = map.ColorTable[static_cast<size_t>(entry)];
  return {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
}

// A point of the scene in data coordinates and the colour expected there.
struct DataProbe {
  const char* what;
  double x, y, z;
  Rgb color;
};

class ContourRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }

  // A grid of cols × rows points over x, y in [0, 1] on the plane z = x, valued x, as
  // quadrilaterals in grid order; the frame elements are switched off so only data is drawn.
  static void MakeTiltedPlane(CGraphDraw& g, int cols, int rows) {
    CGraphDataSet& d = g.DataSet;
    d.StructureType = kStructureGrid;
    d.FormatType = 3;
    d.PointCount = cols * rows;
    d.Points.resize(static_cast<size_t>(d.PointCount) * 3);
    d.ValueCount = d.PointCount;
    d.ValueWidth = 1;
    d.Values.resize(static_cast<size_t>(d.PointCount));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const int i = r * cols + c;
        const double x = double(c) / (cols - 1), y = double(r) / (rows - 1);
        d.Points[size_t(i) * 3] = x;
        d.Points[size_t(i) * 3 + 1] = y;
        d.Points[size_t(i) * 3 + 2] = x;
        d.Values[size_t(i)] = x;
      }
    }
    d.ElementCount = (cols - 1) * (rows - 1);
    d.Elements.resize(static_cast<size_t>(d.ElementCount));
    int e = 0;
    for (int r = 0; r + 1 < rows; ++r) {
      for (int c = 0; c + 1 < cols; ++c) {
        const uint32_t i = r * cols + c;
        const uint32_t idx[4] = {i, i + 1, i + cols, i + cols + 1};
        d.SetElement(e++, kElementQuad, idx);
      }
    }
    d.ComputeBounds();
    d.ComputeValueRanges();
    g.ColorMap.ResetScaleToData(d);
    ResetScalesFromData(g.Scales, d);
    HideFrame(g);
  }

  static void HideFrame(CGraphDraw& g) {
    g.AxisDraw.DrawFlg = false;
    g.ContourBar.DrawFlg = false;
    g.ScaleDraw.DrawFlg = false;
    g.Title.DrawFlg = false;
    g.Window.BackColor = {0.2, 0.4, 0.6};
  }

  // Draws one frame of g (identity rotation: looking down -Z, X right, Y up).
  static CPixelImage Render(CGraphDraw& g, int w, int h, bool allowTexture = true) {
    OffscreenContext context(w, h);
    CPixelImage image;
    EXPECT_TRUE(context.Valid()) << context.Error();
    if (!context.Valid()) return image;
    if (!allowTexture) {
      // Drive the untextured path: the graph would otherwise learn the capability itself.
      EXPECT_TRUE(context.MakeCurrent());
      ApplyInitialGlState(g.Window.BackColor);
      g.View.SetWindowSize(w, h);
      g.ColorMap.TextureCapableFlg = false;
      g.CreateGraph();
      EXPECT_EQ(g.ContourDrawer.ColorTexture(), -1);
      g.SetProjection(w, h);
      EXPECT_TRUE(RenderToPixels(
          context, [&g] { g.DrawGraph(); }, image));
    } else {
      EXPECT_TRUE(RenderGraph(g, context, image));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    g.ReleaseGraphics();
    return image;
  }

  // The pixel (column, row from the bottom) a data point is drawn at.
  static std::pair<int, int> PixelOf(const CGraphDraw& g, int w, int h, double x, double y, double z) {
    const WorldPoint wp = MapToWorld(g.Scales, x, y, z);
    const auto eye = MatTransformPoint(g.View.ModelMatrix(), wp.x, wp.y, wp.z);
    const ProjectionParams p = g.View.Projection(w, h, g.AxisDraw.Size);
    const double col = (eye[0] - p.left) / (p.right - p.left) * w;
    const double row = (eye[1] - p.bottom) / (p.top - p.bottom) * h;
    return {static_cast<int>(std::floor(col)), static_cast<int>(std::floor(row))};
  }

  static void ExpectAt(const CGraphDraw& g, const CPixelImage& image, const std::vector<DataProbe>& probes,
                       const std::string& name) {
    for (const DataProbe& p : probes) {
      const auto [col, row] = PixelOf(g, image.Width(), image.Height(), p.x, p.y, p.z);
      testing::ExpectProbes(image, {{p.what, col, row, p.color.r, p.color.g, p.color.b}}, 3, name);
    }
  }
};

const Rgb kBackground{51, 102, 153};
const Rgb kBlack{0, 0, 0};

TEST_F(ContourRenderTest, TiltedPlaneShowsLegendEndsAndBandBoundary) {
  // Value = x over 0..1 in 20 bands: the boundary of bands 9 and 10 lies at x = 0.5.
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "colour texture" : "band pieces");
    CGraphDraw g;
    MakeTiltedPlane(g, 11, 11);
    const CPixelImage image = Render(g, 240, 240, textured);
    ASSERT_TRUE(image.HasPixels());
    testing::ExpectProbes(image, {{"background corner", 3, 3, kBackground.r, kBackground.g, kBackground.b}}, 3,
                          "contour_tilted_corner");
    ExpectAt(g, image,
             {{"low end: first legend colour", 0.02, 0.5, 0.02, LegendByte(0)},
              {"high end: last legend colour", 0.98, 0.5, 0.98, LegendByte(19)},
              {"just below the boundary", 0.485, 0.3, 0.485, LegendByte(9)},
              {"just above the boundary", 0.515, 0.3, 0.515, LegendByte(10)},
              {"beside the plane", 1.1, 0.5, 1.0, kBackground}},
             textured ? "contour_tilted_textured" : "contour_tilted_pieces");
  }
}

TEST_F(ContourRenderTest, ShadedSurfaceDimsWithTheAngleToTheLight) {
  // The plane turned about Y so it faces the light (from the viewer) at a steep angle: shaded,
  // the texture colour is scaled by 0.8 cos + cos^2.5 (diffuse and specular of the material);
  // unshaded it stays the texture colour.
  for (bool shade : {false, true}) {
    SCOPED_TRACE(shade ? "shaded" : "unshaded");
    CGraphDraw g;
    MakeTiltedPlane(g, 5, 5);
    g.GraphContour.SurfaceShadeFlg = shade;
    g.View.SetRotation(MatRotateY(-30));
    ComputeScales(g.Scales, g.SameDataScaleFlg);
    // The plane's normal in eye space, from three of its points.
    const auto eye = [&g](double x, double y, double z) {
      const WorldPoint w = MapToWorld(g.Scales, x, y, z);
      const auto e = MatTransformPoint(g.View.ModelMatrix(), w.x, w.y, w.z);
      return Vec3d{e[0], e[1], e[2]};
    };
    const Vec3d o = eye(0, 0, 0), a = eye(1, 0, 1), b = eye(0, 1, 0);
    const Vec3d u{a.x - o.x, a.y - o.y, a.z - o.z}, v{b.x - o.x, b.y - o.y, b.z - o.z};
    const Vec3d n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double c = std::fabs(n.z) / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    ASSERT_LT(c, 0.5) << "the turn should make the light graze the plane";
    const double f = shade ? std::min(1.0, 0.8 * c + std::pow(c, 2.5)) : 1.0;
    const Rgb top = LegendByte(18);  // x = 0.9 lies in band 18 of 20
    const CPixelImage image = Render(g, 240, 240);
    ASSERT_TRUE(image.HasPixels());
    ExpectAt(g, image, {{"high end", 0.9, 0.5, 0.9, {int(top.r * f), int(top.g * f), int(top.b * f)}}},
             shade ? "contour_shaded" : "contour_unshaded");
  }
}

TEST_F(ContourRenderTest, ValuesOfZeroRangeTakeTheFirstColour) {
  // Every value equal: the colour range has no width and the colour rule gives entry 0.
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "colour texture" : "band pieces");
    CGraphDraw g;
    MakeTiltedPlane(g, 5, 5);
    for (auto& v : g.DataSet.Values) v = 0.75;
    g.DataSet.ComputeValueRanges();
    g.ColorMap.ResetScaleToData(g.DataSet);
    const CPixelImage image = Render(g, 240, 240, textured);
    ASSERT_TRUE(image.HasPixels());
    ExpectAt(g, image, {{"left", 0.2, 0.5, 0.2, LegendByte(0)}, {"right", 0.8, 0.5, 0.8, LegendByte(0)}},
             textured ? "contour_flat_textured" : "contour_flat_pieces");
  }
}

TEST_F(ContourRenderTest, LinesStayVisibleOverTheSurface) {
  struct Row {
    const char* name;
    std::function<void(CGraphDraw&)> setup;
    std::vector<DataProbe> probes;
  };
  const Row rows[] = {
      {"wireframe in fixed colour",
       [](CGraphDraw& g) {
         g.GraphContour.WireFrameType = 1;
         g.GraphContour.WireFrameWidth = 3;
       },
       {{"grid line x = 0.25", 0.25, 0.4, 0.25, kBlack},
        {"grid line x = 0.75", 0.75, 0.9, 0.75, kBlack},
        {"grid line y = 0.5", 0.6, 0.5, 0.6, kBlack},
        {"inside a cell", 0.375, 0.375, 0.375, LegendByte(7)}}},
      {"contour lines on the band boundaries",
       [](CGraphDraw& g) {
         g.ColorMap.ColorCount = 4;
         g.GraphContour.ContourLineType = 1;
         g.GraphContour.ContourLineWidth = 3;
       },
       {{"level 0.25", 0.25, 0.1, 0.25, kBlack},
        {"level 0.5", 0.5, 0.6, 0.5, kBlack},
        {"level 0.75", 0.75, 0.8, 0.75, kBlack},
        {"between levels", 0.375, 0.6, 0.375, TableByte(4, 1)}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGraphDraw g;
    MakeTiltedPlane(g, 5, 5);
    row.setup(g);
    const CPixelImage image = Render(g, 240, 240);
    ASSERT_TRUE(image.HasPixels());
    ExpectAt(g, image, row.probes, "contour_lines");
  }
}

TEST_F(ContourRenderTest, SurfaceIsCutAtTheScaleRange) {
  // X shows 0 .. 0.5 of data that runs to 1: the cell across x = 0.5 is drawn up to the plane.
  CGraphDraw g;
  MakeTiltedPlane(g, 4, 4);
  g.Scales[kAxisX].AutoScaleFlg = false;
  g.Scales[kAxisX].ScaleMin = 0;
  g.Scales[kAxisX].ScaleMax = 0.5;
  const CPixelImage image = Render(g, 480, 240);
  ASSERT_TRUE(image.HasPixels());
  ASSERT_DOUBLE_EQ(g.Scales[kAxisX].ScaleMax, 0.5);
  ExpectAt(g, image,
           {{"inside the range", 0.46, 0.5, 0.46, LegendByte(9)},
            {"past the range, in a cell that straddles it", 0.56, 0.5, 0.56, kBackground},
            {"far past the range", 0.75, 0.5, 0.75, kBackground}},
           "contour_clipped");
}

TEST_F(ContourRenderTest, EmptyDataSetDrawsNothing) {
  CGraphDraw g;
  HideFrame(g);
  g.AxisDraw.DrawFlg = true;  // even with frame elements on, no data means an empty picture
  g.ScaleDraw.DrawFlg = true;
  const CPixelImage image = Render(g, 64, 48);
  ASSERT_TRUE(image.HasPixels());
  EXPECT_TRUE(g.ContourDrawer.Lists.empty());
  testing::ExpectProbes(image,
                        {{"centre", 32, 24, kBackground.r, kBackground.g, kBackground.b},
                         {"bottom left", 0, 0, kBackground.r, kBackground.g, kBackground.b},
                         {"top right", 63, 47, kBackground.r, kBackground.g, kBackground.b}},
                        3, "contour_empty");
}

TEST_F(ContourRenderTest, ColourTextureHoldsTheColourTable) {
  OffscreenContext context(8, 8);
  ASSERT_TRUE(context.Valid()) << context.Error();
  ASSERT_TRUE(context.MakeCurrent());
  struct Row {
    const char* name;
    bool capable, contourMode;
    int colors;
    int width;  // 0: no texture
  };
  const Row rows[] = {
      {"20 colours", true, true, 20, 20},
      {"100 colours (any width on OpenGL 2 and later)", true, true, 100, 100},
      {"fixed colour: two texels", true, false, 20, 2},
      {"driver not texture-capable", false, true, 20, 0},
  };
  const ColorRGB fixed{0.25, 0.5, 1};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CContourColorMap map;
    map.ColorCount = row.colors;
    map.BuildColorTable();
    map.TextureCapableFlg = row.capable;
    const GLint name = MakeColorTexture(map, row.contourMode, fixed);
    if (row.width == 0) {
      EXPECT_EQ(name, -1);
      continue;
    }
    ASSERT_NE(name, -1);
    std::vector<uint8_t> texels(size_t(row.width) * 3);
    glBindTexture(GL_TEXTURE_1D, GLuint(name));
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    ASSERT_EQ(width, row.width);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    for (int j = 0; j < row.width; ++j) {
      const ColorRGB c = row.contourMode ? map.ColorTable[size_t(j)] : fixed;
      EXPECT_EQ(texels[size_t(j) * 3], uint8_t(c.r * 255)) << "texel " << j;
      EXPECT_EQ(texels[size_t(j) * 3 + 1], uint8_t(c.g * 255)) << "texel " << j;
      EXPECT_EQ(texels[size_t(j) * 3 + 2], uint8_t(c.b * 255)) << "texel " << j;
    }
    GLuint del = GLuint(name);
    glDeleteTextures(1, &del);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(SplitIntoChunksTest, NearEqualChunksCoverEveryElementOnce) {
  struct Row {
    int32_t n;
    std::vector<int32_t> sizes;
  };
  const Row rows[] = {
      {250000, {125000, 125000}}, {249999, {249999}}, {500001, {166667, 166667, 166667}}, {1, {1}}, {0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.n);
    const std::vector<PointChunk> chunks = SplitIntoChunks(row.n, kSurfaceChunkElements);
    std::vector<int32_t> sizes;
    int32_t next = 0;
    for (const PointChunk& c : chunks) {
      EXPECT_EQ(c.first, next) << "chunks follow each other without gaps";
      sizes.push_back(c.end - c.first);
      next = c.end;
    }
    EXPECT_EQ(next, row.n);
    EXPECT_EQ(sizes, row.sizes);
  }
}

}  // namespace
}  // namespace tarvex
