// CBaseDraw: what the background and scale-plane drawers share — a picture file turned into a 2D
// texture (TextureNames[0], at most 512 pixels a side) and the search for that file beside a data
// or setting file. Needs the graph's context current; a picture that cannot be decoded or that
// OpenGL refuses leaves the drawer without a texture, it never throws.
#pragma once

#include <string>

#include "gl/ElementDraw.h"

namespace tarvex {

struct TextureExtent {
  int width = 0, height = 0;
};

// Texture size of a w × h picture. Texture-capable implementations get the picture itself, shrunk
// to fit 512 × 512 with its proportions; others a square power of two from 8 to 512, the largest
// strictly below the picture's longer side (a 256-pixel picture gets 128).
TextureExtent ImageTextureExtent(int w, int h, bool textureCapable);

// The picture's path beside basePath: the folder of basePath (basePath itself when it names a
// folder) joined with the file name of fileName, taken after its last '/' or '\'. Empty when
// either is empty or no file name is left.
std::string PathBeside(const std::string& basePath, const std::string& fileName);

class CBaseDraw : public CElementDraw {
 public:
  // Copied from the view's context before a texture is made.
  bool TextureCapableFlg = false;
  // Pixel size of the decoded picture (not of the texture); 0 until one was decoded.
  int ImageWidth = 0, ImageHeight = 0;

  bool HasTexture() const { return TextureNames[0] != -1; }
  GLuint Texture() const { return static_cast<GLuint>(TextureNames[0]); }

  // Deletes any texture, then decodes fileName into a new one. False for an empty name, a file
  // that cannot be decoded, or a texture the implementation refuses.
  bool CreateImageTexture(const std::string& fileName);
  // CreateImageTexture, and when that fails, the same file name beside basePath. On success there
  // fileName becomes the path that was found; otherwise fileName is kept.
  bool LoadImage(std::string& fileName, const std::string& basePath);

 protected:
  // White material, light 0 and the texture, as both picture quads are drawn: lit so that the
  // two-sided light of the view leaves the picture's own colours.
  void BeginPictureState() const;
  static void EndPictureState();
};

}  // namespace tarvex
