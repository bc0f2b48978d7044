// Display-list bookkeeping shared by the drawers.
#include "gl/ElementDraw.h"

#include <algorithm>

namespace tarvex {

// With n at or below 0 no chunks are returned; otherwise the chunks are contiguous, cover [0, n)
// in order, and each holds at most chunkPoints items.
std::vector<PointChunk> SplitIntoChunks(int32_t n, int32_t chunkPoints) {
  std::vector<PointChunk> chunks;
  if (n <= 0) return chunks;
  // One piece more than n / chunkPoints: n = 10, chunkPoints = 4 gives k = 3, step 3.33 and chunks
  // [0, 3), [3, 6), [6, 10).
  int32_t k = n / chunkPoints + 1;
  double step = static_cast<double>(n) / k;
  for (int32_t j = 0; j < k; ++j) {
    auto first = static_cast<int32_t>(j * step);
    auto end = static_cast<int32_t>((j + 1) * step);
    // Guards against rounding in j * step; std::min on the next line clamps the last end to n.
    if (first >= n) continue;
    chunks.push_back({first, std::min(end, n)});
  }
  return chunks;
}

void CElementDraw::DeleteLists() {
  for (GLuint l : Lists) glDeleteLists(l, 1);
  for (GLuint l : SecondPassLists) glDeleteLists(l, 1);
  Lists.clear();
  SecondPassLists.clear();
}

void CElementDraw::DeleteTextures() {
  for (GLint& t : TextureNames) {
    // -1 marks an empty slot, so a second call deletes nothing twice.
    if (t != -1) {
      GLuint name = static_cast<GLuint>(t);
      glDeleteTextures(1, &name);
      t = -1;
    }
  }
}

void CElementDraw::CallLists() const {
  for (GLuint l : Lists) glCallList(l);
}

void CElementDraw::CallSecondPassLists() const {
  for (GLuint l : SecondPassLists) glCallList(l);
}

bool CElementDraw::BeginList(bool secondPass) {
  GLuint l = glGenLists(1);
  if (l == 0) return false;
  (secondPass ? SecondPassLists : Lists).push_back(l);
  glNewList(l, GL_COMPILE);
  return true;
}

void CElementDraw::EndList() { glEndList(); }

}  // namespace tarvex
