// Picture textures and the search beside a file (see BaseDraw.h).
#include "frame/BaseDraw.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <vector>

#include "gl/PixelImage.h"
#include "platform/PathText.h"

namespace tarvex {

namespace {
constexpr int kMaxTextureSide = 512;
}

TextureExtent ImageTextureExtent(int w, int h, bool textureCapable) {
  if (textureCapable) {
    if (w <= kMaxTextureSide && h <= kMaxTextureSide) return {w, h};
    const double f = std::max(w / double(kMaxTextureSide), h / double(kMaxTextureSide));
    return {std::max(1, static_cast<int>(w / f)), std::max(1, static_cast<int>(h / f))};
  }
  const int m = std::max(w, h);
  int side = 8;
  for (int s = kMaxTextureSide; s >= 16; s /= 2) {
    if (m > s) {
      side = s;
      break;
    }
  }
  return {side, side};
}

std::string PathBeside(const std::string& basePath, const std::string& fileName) {
  if (basePath.empty() || fileName.empty()) return {};
  // Names from another computer may use either separator.
  const size_t cut = fileName.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
  if (name.empty()) return {};

  // The folder of a file, or the path itself when it names a folder. A last component with an
  // extension counts as a file; so does an existing file without one.
  const std::string last = FileNameOf(basePath);
  std::error_code ec;
  const bool isFile = last.find('.') != std::string::npos ||
                      (std::filesystem::exists(basePath, ec) && !std::filesystem::is_directory(basePath, ec));
  std::string folder = basePath;
  if (isFile) folder = FolderOf(basePath);
  // A bare file name lies in the current folder, where the plain name is found.
  if (folder.empty()) return name;
  const size_t end = folder.find_last_not_of('/');
  if (end == std::string::npos) return "/" + name;
  return folder.substr(0, end + 1) + "/" + name;
}

bool CBaseDraw::CreateImageTexture(const std::string& fileName) {
  DeleteTextures();
  if (fileName.empty()) return false;
  try {
    CPixelImage image;
    image.SetPath(fileName);
    // The texture is at most kMaxTextureSide on a side, so a larger picture is decoded at no
    // more than twice that where its format can shrink while decoding (the drawn size stays
    // the file's own).
    if (!image.Load(2 * kMaxTextureSide)) return false;
    const int w = image.Width(), h = image.Height();
    ImageWidth = image.SourceWidth();
    ImageHeight = image.SourceHeight();
    const TextureExtent t = ImageTextureExtent(ImageWidth, ImageHeight, TextureCapableFlg);
    std::vector<std::uint8_t> scaled(static_cast<size_t>(t.width) * t.height * 4, 0);

    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return false;
    TextureNames[0] = static_cast<GLint>(name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Tightly packed RGBA rows; the caller's pixel-store state is left as it was.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const GLint scaledOk = gluScaleImage(GL_RGBA, w, h, GL_UNSIGNED_BYTE, image.Pixels(), t.width, t.height,
                                         GL_UNSIGNED_BYTE, scaled.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, scaled.data());
    glPopClientAttrib();
    GLint uploaded = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploaded);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (scaledOk != 0 || uploaded == 0) {
      DeleteTextures();
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    DeleteTextures();
    return false;
  }
}

bool CBaseDraw::LoadImage(std::string& fileName, const std::string& basePath) {
  if (CreateImageTexture(fileName)) return true;
  const std::string beside = PathBeside(basePath, fileName);
  if (beside.empty()) return false;
  if (!CreateImageTexture(beside)) return false;
  fileName = beside;
  return true;
}

void CBaseDraw::BeginPictureState() const {
  const GLfloat white[] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.01f);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Texture());
}

void CBaseDraw::EndPictureState() {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_NORMALIZE);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
}

}  // namespace tarvex
