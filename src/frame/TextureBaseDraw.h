// CTextureBaseDraw: a boxed text label drawn as a textured quad with a frame and a highlight
// (the point information uses it). Coordinates of the lists are text pixels with the texture's
// lower left corner at the origin; Draw centres the mask on Position at s view units per pixel.
// GL calls need the view's context current.
#pragma once

#include <vector>

#include "frame/TextureString.h"
#include "model/Matrix4.h"
#include "settings/SettingTypes.h"

namespace tarvex {

class CTextureBaseDraw {
 public:
  CTextureBaseDraw() = default;
  virtual ~CTextureBaseDraw() = default;
  CTextureBaseDraw(const CTextureBaseDraw&) = delete;
  CTextureBaseDraw& operator=(const CTextureBaseDraw&) = delete;

  int TextureList = -1, FrameList = -1, HighlightList = -1;
  unsigned Texture = 0;
  int FrameMargin = 5;  // pixels between the text and its frame
  int TextureWidth = 8, TextureHeight = 8;
  int PadX = 0, PadY = 0;
  TextMask Mask;
  bool FrameFlg = true;
  double FrameLineWidth = 1.0;
  ColorRGB FrameColor{0, 0, 0};
  ColorRGB BackColor{1, 1, 1};
  Mat4 Rotation = MatIdentity();
  Mat4 Centring = MatIdentity();
  double Position[3] = {0, 0, 0};

  // Settings back to their defaults (GL names are not touched).
  virtual void ResetDefaults();
  // Deletes the lists and the texture and drops the mask.
  virtual void ReleaseText();
  // Rasterises the text into Mask and uploads the coloured texture; false leaves no texture.
  virtual bool MakeTexture() = 0;

  // Makes the texture and compiles the three lists. False when there is nothing to draw.
  bool Build();
  // Draws at Position with s view units per text pixel; highlighted draws the green box
  // instead of the frame.
  void Draw(double s, bool highlighted = false) const;

 protected:
  // Sizes and pads for the current mask, then the texture from it in color.
  bool UploadMask(const ColorRGB& color);
};

}  // namespace tarvex
