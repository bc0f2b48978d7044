// Surfaces (textured and lit, or cut into flat band pieces), wireframes, line elements and
// contour lines, compiled per chunk of elements; and the upload of the 1D colour texture.
// Consecutive primitives of one list share one glBegin/glEnd (triangles as GL_TRIANGLES, line
// strips as GL_LINES), which gives the same pixels with far fewer calls.
#include "graph/GraphContourDraw.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "gl/DrawContext.h"
#include "model/ContourGeometry.h"
#include "model/GraphModel.h"
#include "platform/BigBuffer.h"

namespace tarvex {

GLint MakeColorTexture(const CContourColorMap& map, bool contourMode, const ColorRGB& fixedColor) {
  if (!map.TextureCapableFlg) return -1;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const ColorTexels texels =
      map.MakeColorTexels(contourMode, fixedColor, CContourColorMap::IsOpenGl1x(version ? version : ""), maxSize);
  if (texels.Width <= 0) return -1;
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return -1;
  glBindTexture(GL_TEXTURE_1D, name);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Texels are 3 bytes each; keep the driver from expecting padded rows.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, texels.Width, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.Rgb.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
  glBindTexture(GL_TEXTURE_1D, 0);
  if (width != texels.Width) {
    glDeleteTextures(1, &name);
    return -1;
  }
  return static_cast<GLint>(name);
}

namespace {

// What the lists of one build share: the data, the per-point world positions and normalised
// values, and the settings in force.
struct ContourContext {
  const CGraphModel& graph;
  const CGraphDataSet& data;
  const CContourColorMap& map;
  ContourBands bands;
  bool anyLogAxis = false;
  BigVector<float> world;     // PointCount × 3
  BigVector<double> value;    // normalised colour value per point
  BigVector<uint8_t> finite;  // the world position is finite

  explicit ContourContext(const CGraphModel& g)
      : graph(g), data(g.DataSet), map(g.ColorMap), bands(ContourBands::Of(g.ColorMap)) {
    anyLogAxis = g.Scales[0].LogScaleFlg || g.Scales[1].LogScaleFlg || g.Scales[2].LogScaleFlg;
    const int32_t n = data.PointCount;
    world.resize(static_cast<size_t>(n) * 3);
    value.resize(static_cast<size_t>(n));
    finite.resize(static_cast<size_t>(n));
    const bool valuesShort = map.ScaleDataType == 3 && data.ValueCount < n;
    for (int32_t i = 0; i < n; ++i) {
      const double* p = data.Point(i);
      const WorldPoint w = MapToWorld(graph.Scales, p[0], p[1], p[2]);
      float* q = &world[static_cast<size_t>(i) * 3];
      q[0] = static_cast<float>(w.x);
      q[1] = static_cast<float>(w.y);
      q[2] = static_cast<float>(w.z);
      finite[i] = std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[2]);
      const double v = valuesShort && i >= data.ValueCount ? 0.0 : map.ColorValue(i, data);
      value[i] = bands.Normalized(v);
    }
  }

  Vec3d DataPoint(uint32_t i) const {
    const double* p = data.Point(static_cast<int32_t>(i));
    return {p[0], p[1], p[2]};
  }
  // glVertex of a data-space position (a cut point).
  void Vertex(const Vec3d& p) const {
    const WorldPoint w = MapToWorld(graph.Scales, p.x, p.y, p.z);
    glVertex3d(w.x, w.y, w.z);
  }
  void Color(int entry) const {
    const ColorRGB& c = map.ColorTable[static_cast<size_t>(entry)];
    glColor3d(c.r, c.g, c.b);
  }
};

// Every element of [first, end) whose indices are all valid, with its type and point count.
template <class F>
void ForEachElement(const CGraphDataSet& data, int32_t first, int32_t end, F&& f) {
  const uint32_t n = static_cast<uint32_t>(data.PointCount);
  for (int32_t e = first; e < end; ++e) {
    const GraphElement& el = data.Elements[static_cast<size_t>(e)];
    const int count = ElementPointCount(el.Type);
    if (count < 2) continue;  // points and unknown types draw nothing here
    bool valid = true;
    for (int k = 0; k < count; ++k) valid = valid && el.Index[k] < n;
    if (valid) f(el, count);
  }
}

// The triangles of a face element (a quadrilateral split by SplitQuad) as point indices.
template <class F>
void ForEachTriangle(const ContourContext& ctx, const GraphElement& el, F&& f) {
  if (el.Type == kElementTriangle) {
    f(el.Index[0], el.Index[1], el.Index[2]);
  } else if (el.Type == kElementQuad) {
    Vec3d p[4];
    double s[4];
    for (int k = 0; k < 4; ++k) {
      p[k] = ctx.DataPoint(el.Index[k]);
      s[k] = ctx.value[el.Index[k]];
    }
    const QuadTriangles q = SplitQuad(p, s);
    for (const auto& t : q.Tri) f(el.Index[t[0]], el.Index[t[1]], el.Index[t[2]]);
  }
}

// Texture coordinate of a normalised value. Outside 0..1 the clamped texture shows its end
// colours anyway; held to -1..2 so no infinity reaches the driver, and a value that is not a
// number (a colour range of zero width) takes the first colour, as the colour rule gives it.
double TextureCoord(double s) {
  if (s != s) return 0.0;
  return s < -1.0 ? -1.0 : (s > 2.0 ? 2.0 : s);
}

// One triangle of the textured surface. lit: with its unit normal ((q1 - q0) x (q2 - q0)).
void EmitTexturedTriangle(const ContourContext& ctx, uint32_t i0, uint32_t i1, uint32_t i2, bool lit) {
  if (!ctx.finite[i0] || !ctx.finite[i1] || !ctx.finite[i2]) return;
  const float* q0 = &ctx.world[size_t(i0) * 3];
  const float* q1 = &ctx.world[size_t(i1) * 3];
  const float* q2 = &ctx.world[size_t(i2) * 3];
  if (lit) {
    const double ax = q1[0] - q0[0], ay = q1[1] - q0[1], az = q1[2] - q0[2];
    const double bx = q2[0] - q0[0], by = q2[1] - q0[1], bz = q2[2] - q0[2];
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len > 0) {
      nx /= len;
      ny /= len;
      nz /= len;
    } else {
      nz = 1;  // a degenerate triangle covers no pixels; any normal will do
    }
    glNormal3d(nx, ny, nz);
  }
  glTexCoord1d(TextureCoord(ctx.value[i0]));
  glVertex3fv(q0);
  glTexCoord1d(TextureCoord(ctx.value[i1]));
  glVertex3fv(q1);
  glTexCoord1d(TextureCoord(ctx.value[i2]));
  glVertex3fv(q2);
}

void EmitPlainTriangle(const ContourContext& ctx, uint32_t i0, uint32_t i1, uint32_t i2) {
  if (!ctx.finite[i0] || !ctx.finite[i1] || !ctx.finite[i2]) return;
  glVertex3fv(&ctx.world[size_t(i0) * 3]);
  glVertex3fv(&ctx.world[size_t(i1) * 3]);
  glVertex3fv(&ctx.world[size_t(i2) * 3]);
}

void EmitBandPieces(const ContourContext& ctx, uint32_t i0, uint32_t i1, uint32_t i2, std::vector<BandPiece>& pieces) {
  if (!ctx.finite[i0] || !ctx.finite[i1] || !ctx.finite[i2]) return;
  const Vec3d p[3] = {ctx.DataPoint(i0), ctx.DataPoint(i1), ctx.DataPoint(i2)};
  const double s[3] = {ctx.value[i0], ctx.value[i1], ctx.value[i2]};
  pieces.clear();
  TriangleBandPieces(ctx.bands, p, s, pieces);
  for (const BandPiece& piece : pieces) {
    ctx.Color(piece.Entry);
    // A fan of the convex piece.
    for (int k = 1; k + 1 < piece.Count; ++k) {
      ctx.Vertex(piece.Points[0]);
      ctx.Vertex(piece.Points[k]);
      ctx.Vertex(piece.Points[k + 1]);
    }
  }
}

// One edge by the edge rule: drawType 1 without a log axis is one segment in fixedColor;
// otherwise the edge is cut at band boundaries, coloured by band (drawType 2) or fixed.
void EmitEdge(const ContourContext& ctx, uint32_t ia, uint32_t ib, int drawType, const ColorRGB& fixedColor,
              std::vector<EdgeSegment>& segments) {
  if (drawType == 0 || !ctx.finite[ia] || !ctx.finite[ib]) return;
  if (drawType == 1 && !ctx.anyLogAxis) {
    glVertex3fv(&ctx.world[size_t(ia) * 3]);
    glVertex3fv(&ctx.world[size_t(ib) * 3]);
    return;
  }
  segments.clear();
  CutEdge(ctx.bands, ctx.DataPoint(ia), ctx.DataPoint(ib), ctx.value[ia], ctx.value[ib], segments);
  for (const EdgeSegment& seg : segments) {
    if (drawType == 2)
      ctx.Color(seg.Entry);
    else
      glColor3d(fixedColor.r, fixedColor.g, fixedColor.b);
    ctx.Vertex(seg.A);
    ctx.Vertex(seg.B);
  }
}

}  // namespace

void CGraphContourDraw::Build(const CGraphModel& graph, const DrawContext&) {
  DeleteLists();
  DeleteTextures();
  const CGraphContourSettings& set = graph.GraphContour;
  if (set.SurfaceType != 0) TextureNames[0] = MakeColorTexture(graph.ColorMap, set.SurfaceType == 2, set.SurfaceColor);

  const CGraphDataSet& data = graph.DataSet;
  const int32_t elementCount = data.ElementCount;
  if (elementCount <= 0 || data.PointCount <= 0) return;
  if (set.SurfaceType == 0 && set.WireFrameType == 0 && set.ContourLineType == 0) return;

  ContourContext ctx(graph);
  const bool textured = TextureNames[0] != -1 && !ctx.anyLogAxis && !graph.ColorMap.LogScaleFlg;
  std::vector<BandPiece> pieces;
  std::vector<EdgeSegment> segments;
  std::vector<ContourCut> cuts;

  for (const PointChunk& chunk : SplitIntoChunks(elementCount, kSurfaceChunkElements)) {
    if (set.WireFrameType != 0 && BeginList()) {
      glLineWidth(static_cast<GLfloat>(set.WireFrameWidth));
      if (set.WireFrameType == 1) glColor3d(set.WireFrameColor.r, set.WireFrameColor.g, set.WireFrameColor.b);
      glBegin(GL_LINES);
      ForEachElement(data, chunk.first, chunk.end, [&](const GraphElement& el, int) {
        static constexpr int kTriangleEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        static constexpr int kQuadEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
        if (el.Type == kElementTriangle) {
          for (const auto& e : kTriangleEdges)
            EmitEdge(ctx, el.Index[e[0]], el.Index[e[1]], set.WireFrameType, set.WireFrameColor, segments);
        } else if (el.Type == kElementQuad) {
          for (const auto& e : kQuadEdges)
            EmitEdge(ctx, el.Index[e[0]], el.Index[e[1]], set.WireFrameType, set.WireFrameColor, segments);
        }
      });
      glEnd();
      EndList();
    }

    if (set.ContourLineType != 0 && BeginList()) {
      glLineWidth(static_cast<GLfloat>(set.ContourLineWidth));
      const ColorRGB& fixed = set.ContourLineColor;
      if (set.ContourLineType == 1) glColor3d(fixed.r, fixed.g, fixed.b);
      glBegin(GL_LINES);
      ForEachElement(data, chunk.first, chunk.end, [&](const GraphElement& el, int) {
        ForEachTriangle(ctx, el, [&](uint32_t i0, uint32_t i1, uint32_t i2) {
          if (!ctx.finite[i0] || !ctx.finite[i1] || !ctx.finite[i2]) return;
          const Vec3d p[3] = {ctx.DataPoint(i0), ctx.DataPoint(i1), ctx.DataPoint(i2)};
          const double s[3] = {ctx.value[i0], ctx.value[i1], ctx.value[i2]};
          cuts.clear();
          TriangleContourLines(ctx.bands, p, s, cuts);
          for (const ContourCut& cut : cuts) {
            if (set.ContourLineType != 1) ctx.Color(cut.Level);
            for (int k = 0; k + 1 < cut.Count; ++k) {
              ctx.Vertex(cut.Points[k]);
              ctx.Vertex(cut.Points[k + 1]);
            }
          }
        });
      });
      glEnd();
      EndList();
    }

    if (set.SurfaceType != 0 && BeginList()) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1, 1);
      if (textured) {
        const GLfloat one[4] = {1, 1, 1, 1};
        if (graph.GraphContour.SurfaceShadeFlg) {
          const GLfloat ambient[4] = {0, 0, 0, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
          glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
          glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
          glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, one);
          glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 2.5f);
        } else {
          glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, one);
          glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, one);
          glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, one);
          glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.01f);
        }
        // Unshaded, the white material saturates: ambient 0.2 plus diffuse and a specular term
        // of (N·L)^0.01 reach 1 on every face turned to the viewer (the light shines from the
        // viewer; two-sided lighting turns back faces round), and faces seen edge-on cover no
        // pixels. So the lit colour is exactly the texture colour, and drawing unlit gives the
        // same pixels without a normal per triangle, which lets the triangles share their
        // corners and keeps large lists small and quick to compile.
        const bool lit = graph.GraphContour.SurfaceShadeFlg;
        if (lit) {
          glEnable(GL_LIGHTING);
          glEnable(GL_LIGHT0);
          glEnable(GL_NORMALIZE);
        } else {
          glColor3d(1, 1, 1);
        }
        glEnable(GL_TEXTURE_1D);
        glBindTexture(GL_TEXTURE_1D, static_cast<GLuint>(TextureNames[0]));
        glBegin(GL_TRIANGLES);
        ForEachElement(data, chunk.first, chunk.end, [&](const GraphElement& el, int) {
          ForEachTriangle(ctx, el,
                          [&](uint32_t i0, uint32_t i1, uint32_t i2) { EmitTexturedTriangle(ctx, i0, i1, i2, lit); });
        });
        glEnd();
        glBindTexture(GL_TEXTURE_1D, 0);
        glDisable(GL_TEXTURE_1D);
        glDisable(GL_NORMALIZE);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
      } else {
        if (set.SurfaceType == 1) glColor3d(set.SurfaceColor.r, set.SurfaceColor.g, set.SurfaceColor.b);
        glBegin(GL_TRIANGLES);
        ForEachElement(data, chunk.first, chunk.end, [&](const GraphElement& el, int) {
          ForEachTriangle(ctx, el, [&](uint32_t i0, uint32_t i1, uint32_t i2) {
            if (set.SurfaceType == 1)
              EmitPlainTriangle(ctx, i0, i1, i2);
            else
              EmitBandPieces(ctx, i0, i1, i2, pieces);
          });
        });
        glEnd();
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
      EndList();
    }

    if (set.SurfaceType != 0 || set.WireFrameType != 0) {
      bool anyLine = false;
      ForEachElement(data, chunk.first, chunk.end,
                     [&](const GraphElement& el, int) { anyLine = anyLine || el.Type == kElementLine; });
      // Line elements follow the surface's colouring when there is a surface.
      const int lineType = set.SurfaceType != 0 ? set.SurfaceType : set.WireFrameType;
      const ColorRGB& lineColor = set.SurfaceType != 0 ? set.SurfaceColor : set.WireFrameColor;
      if (anyLine && BeginList()) {
        glLineWidth(static_cast<GLfloat>(set.WireFrameWidth));
        if (lineType == 1) glColor3d(lineColor.r, lineColor.g, lineColor.b);
        glBegin(GL_LINES);
        ForEachElement(data, chunk.first, chunk.end, [&](const GraphElement& el, int) {
          if (el.Type == kElementLine) EmitEdge(ctx, el.Index[0], el.Index[1], lineType, lineColor, segments);
        });
        glEnd();
        EndList();
      }
    }
  }
}

}  // namespace tarvex
