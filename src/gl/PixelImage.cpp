// Picture files and pixel read-back for CPixelImage. PNG is written here with zlib; JPEG, BMP and
// TIFF go through QImageWriter (TIFF needs Qt's image-formats plugins) and every format is read
// with QImageReader; GIF is encoded with giflib. None of this needs a QGuiApplication.
#include "gl/PixelImage.h"

#include <GL/gl.h>
#include <gif_lib.h>
#include <unistd.h>
#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <unordered_map>
#include <vector>

#include "gl/GlContext.h"
#include "io/PictureTypes.h"
#include "platform/PathText.h"
#include "platform/RegularFile.h"

namespace tarvex {

// ---- buffer ----

bool CPixelImage::SetSize(int width, int height) {
  Clear();
  if (width <= 0 || height <= 0) return true;
  try {
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  } catch (const std::bad_alloc&) {
    BigVector<std::uint8_t>().swap(pixels_);
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  std::memset(pixels_.data(), 0, pixels_.size());
  width_ = width;
  height_ = height;
  sourceWidth_ = width;
  sourceHeight_ = height;
  return true;
}

void CPixelImage::Clear() {
  BigVector<std::uint8_t>().swap(pixels_);
  width_ = 0;
  height_ = 0;
  sourceWidth_ = 0;
  sourceHeight_ = 0;
}

bool CPixelImage::ReadFromCurrentContext(int width, int height) {
  if (width <= 0 || height <= 0 || !SetSize(width, height)) {
    Clear();
    return false;
  }
  if (!ReadCurrentPixels(width, height, pixels_.data())) {
    Clear();
    return false;
  }
  return true;
}

bool RenderToPixels(GlContext& context, const std::function<void()>& drawFrame, CPixelImage& image) {
  const int width = context.Width(), height = context.Height();
  if (width <= 0 || height <= 0 || !image.SetSize(width, height) || !context.MakeCurrent()) {
    image.Clear();
    return false;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  if (drawFrame) drawFrame();
  glFinish();
  if (!context.ReadPixels(image.Pixels())) {
    image.Clear();
    return false;
  }
  return true;
}

bool RenderAndSave(GlContext& context, const std::function<void()>& drawFrame, const std::string& utf8Path) {
  CPixelImage image;
  if (!RenderToPixels(context, drawFrame, image)) return false;
  image.SetPath(utf8Path);
  return image.Save();
}

// ---- file formats ----

std::string PicturePathForFilter(const std::string& path, int filterIndex) {
  const std::span<const PictureType> types = PictureTypes();
  if (filterIndex < 1 || filterIndex > static_cast<int>(types.size())) return {};
  return WithoutExtension(path) + types[filterIndex - 1].saveExtension;
}

std::string PictureExtension(const std::string& path) {
  const std::string ext = LowerExtension(path);
  return ext.empty() ? ext : ext.substr(1);
}

namespace {

// Qt's own cap on one decoded picture, in MiB: above kMaxDecodePixels in 32 bits, for the
// conversions a decoder may make.
constexpr int kMaxDecodedMiB = 512;

// Top row first, as picture files store it.
QImage ToQImage(const CPixelImage& image) {
  QImage out(image.Width(), image.Height(), QImage::Format_RGB888);
  if (out.isNull()) return out;
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* src = image.At(0, image.Height() - 1 - y);
    std::uint8_t* dst = out.scanLine(y);
    for (int x = 0; x < image.Width(); ++x, src += 4, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
  return out;
}

int GifAppend(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

struct GifCloser {
  void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
struct MapFreer {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Palette indices (top row first) and colour map for an image: the exact colours when there
// are at most 256 of them (typical for flat graphics), otherwise giflib's median-cut quantiser.
bool BuildGifPalette(const CPixelImage& image, std::vector<GifByteType>& indices,
                     std::unique_ptr<ColorMapObject, MapFreer>& map) {
  const int w = image.Width(), h = image.Height();
  const std::size_t count = static_cast<std::size_t>(w) * h;
  indices.assign(count, 0);

  std::unordered_map<std::uint32_t, int> exact;
  std::vector<std::uint32_t> colours;
  bool fits = true;
  for (int y = 0; y < h && fits; ++y) {
    const std::uint8_t* p = image.At(0, h - 1 - y);
    for (int x = 0; x < w; ++x, p += 4) {
      const std::uint32_t key = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      auto [it, added] = exact.try_emplace(key, static_cast<int>(colours.size()));
      if (added) {
        if (colours.size() == 256) {
          fits = false;
          break;
        }
        colours.push_back(key);
      }
      indices[static_cast<std::size_t>(y) * w + x] = static_cast<GifByteType>(it->second);
    }
  }
  if (fits) {
    int size = 2;  // giflib wants a power of two
    while (size < static_cast<int>(colours.size())) size *= 2;
    map.reset(GifMakeMapObject(size, nullptr));
    if (!map) return false;
    for (int i = 0; i < size; ++i) {
      const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
      map->Colors[i] = GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                                    static_cast<GifByteType>(c)};
    }
    return true;
  }

  std::vector<GifByteType> r(count), g(count), b(count);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* p = image.At(0, h - 1 - y);
    const std::size_t row = static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x, p += 4) {
      r[row + x] = p[0];
      g[row + x] = p[1];
      b[row + x] = p[2];
    }
  }
  map.reset(GifMakeMapObject(256, nullptr));
  if (!map) return false;
  int mapSize = 256;
  return GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &mapSize, r.data(), g.data(), b.data(),
                           indices.data(), map->Colors) == GIF_OK;
}

bool EncodeGif(const CPixelImage& image, QByteArray& out) {
  // GIF dimensions are 16-bit.
  if (image.Width() > 65535 || image.Height() > 65535) return false;
  std::vector<GifByteType> indices;
  std::unique_ptr<ColorMapObject, MapFreer> map;
  if (!BuildGifPalette(image, indices, map)) return false;

  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, GifAppend, &error));
  if (!gif) return false;
  const int w = image.Width(), h = image.Height();
  if (EGifPutScreenDesc(gif.get(), w, h, 8, 0, map.get()) != GIF_OK) return false;
  if (EGifPutImageDesc(gif.get(), 0, 0, w, h, false, nullptr) != GIF_OK) return false;
  for (int y = 0; y < h; ++y)
    if (EGifPutLine(gif.get(), indices.data() + static_cast<std::size_t>(y) * w, w) != GIF_OK) return false;
  // Closing writes the trailer; its result decides success.
  return EGifCloseFile(gif.release(), &error) == GIF_OK;
}

// ---- PNG ----

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  const std::uint8_t bytes[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
  out.insert(out.end(), bytes, bytes + 4);
}

// Length, type, data and the CRC of type and data.
void AppendPngChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t length) {
  AppendBigEndian(out, static_cast<std::uint32_t>(length));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (length > 0) out.insert(out.end(), data, data + length);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32_z(crc, out.data() + typeAt, length + 4);
  AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool EncodePng(const CPixelImage& image, std::vector<std::uint8_t>& out) {
  out.clear();
  const int w = image.Width(), h = image.Height();
  if (!image.HasPixels() || w <= 0 || h <= 0) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
  // zlib counts input and output in 32-bit units.
  if (rowBytes + 1 > UINT_MAX / 2) return false;

  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(w));
  AppendBigEndian(header, static_cast<std::uint32_t>(h));
  // 8 bits per channel, RGB, deflate, adaptive filtering, not interlaced.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  AppendPngChunk(out, "IHDR", header.data(), header.size());

  // Every row is stored with the "Up" filter (its difference to the row above) and deflated at
  // zlib's fastest level: pictures of graphs are mostly flat colour, so the file is only a little
  // larger than zlib's default level makes it, in a third of the time.
  z_stream z{};
  if (deflateInit(&z, 1) != Z_OK) return false;
  std::vector<std::uint8_t> row(rowBytes + 1), above(rowBytes, 0), current(rowBytes);
  std::vector<std::uint8_t> chunk(std::size_t{1} << 18);
  bool ok = true;
  // Deflates what z holds; each full staging buffer becomes one IDAT chunk.
  const auto pump = [&](int flush) {
    for (;;) {
      if (z.avail_out == 0) {
        AppendPngChunk(out, "IDAT", chunk.data(), chunk.size());
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
      }
      const int r = deflate(&z, flush);
      if (flush == Z_FINISH) {
        if (r == Z_STREAM_END) return true;
        if (r != Z_OK || z.avail_out > 0) return false;
      } else {
        if (r != Z_OK && r != Z_BUF_ERROR) return false;
        if (z.avail_in == 0 && z.avail_out > 0) return true;
      }
    }
  };
  z.next_out = chunk.data();
  z.avail_out = static_cast<uInt>(chunk.size());
  for (int y = 0; y < h && ok; ++y) {
    // Files hold the top row first; the image's bottom row comes first.
    const std::uint8_t* src = image.At(0, h - 1 - y);
    for (std::size_t x = 0; x < rowBytes; x += 3, src += 4) {
      current[x] = src[0];
      current[x + 1] = src[1];
      current[x + 2] = src[2];
    }
    row[0] = 2;  // Up
    for (std::size_t i = 0; i < rowBytes; ++i) row[i + 1] = static_cast<std::uint8_t>(current[i] - above[i]);
    above.swap(current);
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    ok = pump(Z_NO_FLUSH);
  }
  if (ok) {
    z.next_in = nullptr;
    z.avail_in = 0;
    ok = pump(Z_FINISH);
  }
  deflateEnd(&z);
  if (!ok) {
    out.clear();
    return false;
  }
  if (z.avail_out < chunk.size()) AppendPngChunk(out, "IDAT", chunk.data(), chunk.size() - z.avail_out);
  AppendPngChunk(out, "IEND", nullptr, 0);
  return true;
}

namespace {

const char* QtFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "png";
    case PictureFormat::Jpeg:
      return "jpeg";
    case PictureFormat::Bmp:
      return "bmp";
    case PictureFormat::Tiff:
      return "tiff";
    default:
      return nullptr;
  }
}

}  // namespace

bool CPixelImage::Save() const {
  if (path_.empty() || !HasPixels()) return false;
  const PictureFormat format = PictureFormatOf(path_);
  if (format == PictureFormat::None) return false;
  try {
    QSaveFile file(QString::fromUtf8(path_.data(), static_cast<qsizetype>(path_.size())));
    // Encoded in memory first, so nothing is written when the encoder fails.
    const auto writeAll = [&file](const char* bytes, qint64 size) {
      if (!file.open(QIODevice::WriteOnly)) return false;
      if (file.write(bytes, size) != size) {
        file.cancelWriting();
        return false;
      }
      return file.commit();
    };
    if (format == PictureFormat::Gif) {
      QByteArray bytes;
      if (!EncodeGif(*this, bytes)) return false;
      return writeAll(bytes.constData(), bytes.size());
    }
    // Qt's writer would first load every image plugin it has to ask whether one claims PNG.
    if (format == PictureFormat::Png) {
      std::vector<std::uint8_t> bytes;
      if (!EncodePng(*this, bytes)) return false;
      return writeAll(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    const QImage picture = ToQImage(*this);
    if (picture.isNull()) return false;
    QImageWriter writer;
    writer.setFormat(QtFormatName(format));
    if (!file.open(QIODevice::WriteOnly)) return false;
    writer.setDevice(&file);
    if (!writer.canWrite() || !writer.write(picture)) {
      file.cancelWriting();
      return false;
    }
    return file.commit();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CPixelImage::Load(int fitSide) {
  Clear();
  if (path_.empty()) return false;
  try {
    // A FIFO or device in the picture's place is refused without waiting on it.
    const int fd = OpenRegularFile(path_);
    if (fd < 0) return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      ::close(fd);
      return false;
    }
    QImageReader reader(&file, QByteArray::fromStdString(PictureExtension(path_)));
    reader.setAutoTransform(false);
    // Qt refuses decoded pictures above 128 MiB by default, which a background photograph of a
    // modern camera exceeds; allow what a large picture needs but still stop absurd sizes.
    reader.setAllocationLimit(kMaxDecodedMiB);
    // The header gives the size, so a picture bomb is dealt with before a pixel is decoded:
    // shrunk while decoding where the format can do that, otherwise refused above the budget.
    const QSize declared = reader.size();
    if (declared.isValid()) {
      sourceWidth_ = declared.width();
      sourceHeight_ = declared.height();
      const long long pixels = static_cast<long long>(declared.width()) * declared.height();
      const bool larger = fitSide > 0 && (declared.width() > fitSide || declared.height() > fitSide);
      if (larger && pixels <= kMaxShrinkPixels && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(declared.scaled(fitSide, fitSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
      } else if (pixels > kMaxDecodePixels) {
        Clear();
        return false;
      }
    }
    QImage decoded = reader.read();
    if (decoded.isNull()) {
      Clear();
      return false;
    }
    if (!declared.isValid() || !reader.scaledSize().isValid()) {
      sourceWidth_ = decoded.width();
      sourceHeight_ = decoded.height();
    }
    // Straight (not premultiplied) ARGB keeps the colour of transparent pixels, which the
    // loaded picture shows opaque; RGB32 is read the same way without a copy.
    if (decoded.format() != QImage::Format_ARGB32 && decoded.format() != QImage::Format_RGB32)
      decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    const int sourceWidth = sourceWidth_, sourceHeight = sourceHeight_;
    if (decoded.isNull() || !SetSize(decoded.width(), decoded.height())) {
      Clear();
      return false;
    }
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    for (int row = 0; row < height_; ++row) {
      const QRgb* src = reinterpret_cast<const QRgb*>(decoded.constScanLine(height_ - 1 - row));
      std::uint8_t* dst = At(0, row);
      for (int x = 0; x < width_; ++x, dst += 4) {
        dst[0] = static_cast<std::uint8_t>(qRed(src[x]));
        dst[1] = static_cast<std::uint8_t>(qGreen(src[x]));
        dst[2] = static_cast<std::uint8_t>(qBlue(src[x]));
        dst[3] = 255;
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
}

}  // namespace tarvex
