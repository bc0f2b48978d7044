// Base of every drawer: the display lists it compiled (called in the order they were appended),
// a second-pass list vector and ten texture names (-1 when none). Rebuilding deletes the old
// lists first, so nothing leaks. All calls need the graph's context current. Also the split of
// long lists into chunks.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace tarvex {

// The chunks [first, end) that the element, vector and line lists are compiled in:
// k = n / chunk + 1 pieces of n / k items each (as a real), skipping pieces that start at or
// after n.
struct PointChunk {
  int32_t first = 0, end = 0;
};
std::vector<PointChunk> SplitIntoChunks(int32_t n, int32_t chunkPoints);

class CElementDraw {
 public:
  CElementDraw() = default;
  CElementDraw(const CElementDraw&) = delete;
  CElementDraw& operator=(const CElementDraw&) = delete;

  std::vector<GLuint> Lists;
  std::vector<GLuint> SecondPassLists;
  GLint TextureNames[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  // Deletes every list of both vectors and empties them.
  void DeleteLists();
  // Deletes every texture and sets its name to -1.
  void DeleteTextures();
  void Release() {
    DeleteLists();
    DeleteTextures();
  }

  void CallLists() const;
  void CallSecondPassLists() const;

 protected:
  // Generates a list, appends it to Lists (or SecondPassLists) and opens it for compiling.
  // Returns false when no list name could be had.
  bool BeginList(bool secondPass = false);
  static void EndList();
};

}  // namespace tarvex
