// The title text, fixed to the window ([TitleDraw]): one text texture and a list that draws it
// aligned at 0.005 view units per text pixel; placed relative to the top edge each frame.
#pragma once

#include "frame/TextureString.h"
#include "gl/ElementDraw.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

class CTitleDraw : public CElementDraw {
 public:
  CTextureString Text;

  // Deletes the old list and texture; builds them when the title text is not empty.
  void Build(const CGraphModel& graph, const DrawContext& context);
  void Draw(const CGraphModel& graph) const;
  // Deletes the list and the text's texture.
  void Release();
  bool HasList() const { return !Lists.empty(); }
};

}  // namespace tarvex
