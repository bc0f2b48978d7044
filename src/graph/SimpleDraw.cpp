// The drag sample: a fixed, reproducible choice of at most 750 points of a very large data set.
#include "graph/SimpleDraw.h"

#include "gl/DrawContext.h"
#include "model/GraphModel.h"

namespace tarvex {
namespace {

// A small linear congruential generator giving 0 .. 32767, seeded the same on every build so
// the sample does not jump between builds.
class SampleRandom {
 public:
  explicit SampleRandom(uint32_t seed) : state_(seed) {}
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

}  // namespace

void CSimpleDraw::Build(const CGraphModel& graph, const DrawContext&) {
  DeleteLists();
  const CSimpleDrawSettings& s = graph.SimpleDraw;
  const int32_t n = graph.DataSet.PointCount;
  if (n < s.NumberOfPointLimit || n <= 0) return;
  const int32_t sampleCount = CSimpleDrawSettings::SampleCount;
  const double step = n < sampleCount ? 1.0 : static_cast<double>(n) / sampleCount;
  if (!BeginList()) return;
  glPointSize(static_cast<GLfloat>(s.PointSize));
  glColor3d(s.PointColor.r, s.PointColor.g, s.PointColor.b);
  SampleRandom random(0);
  const int32_t count = n < sampleCount ? n : sampleCount;
  for (int32_t i = 0; i < count; ++i) {
    const int r = random.Next();
    const auto d = static_cast<int64_t>(r * step / 32767.0 + i * step);
    if (d >= n) break;
    const double* p = graph.DataSet.Point(static_cast<int32_t>(d));
    const WorldPoint w = MapToWorld(graph.Scales, p[0], p[1], p[2]);
    if (!w.InRange) continue;
    glBegin(GL_POINTS);
    glVertex3d(w.x, w.y, w.z);
    glEnd();
  }
  EndList();
}

}  // namespace tarvex
