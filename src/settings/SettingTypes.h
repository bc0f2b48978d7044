// Value kinds shared by every settings block: colours as three fractions, pairs of reals, the
// range helpers the setters use, and the settings part of a text record (font, text, alignment,
// number format, colour). The drawing of a text record lives in the render layer, which embeds
// this struct.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvex {

// Red, green, blue as fractions 0..1.
struct ColorRGB {
  double r = 0, g = 0, b = 0;
  bool operator==(const ColorRGB&) const = default;
};

// Two reals of one setting (a position): horizontal, vertical.
struct Pair2 {
  double x = 0, y = 0;
  bool operator==(const Pair2&) const = default;
};

// Range rules of the setters. A NaN takes the lower bound, so a setter never stores a value
// outside its range whatever a file or a dialog hands it.
inline double AtLeast(double v, double lo) { return v >= lo ? v : lo; }
inline double ClampReal(double v, double lo, double hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }

// Number format codes of a text record (PrintValueType).
enum PrintValueCode : int32_t { kPrintAuto = 0, kPrintInteger = 1, kPrintFixed = 2, kPrintExponent = 3 };

// Byte form of a colour channel for colour pickers: whole part of fraction × 255 + 0.1.
inline int ColorByte(double fraction) { return static_cast<int>(fraction * 255.0 + 0.1); }
// Fraction of a byte channel; ColorByte(ColorFraction(b)) == b for every byte.
inline double ColorFraction(int byte) { return byte / 255.0; }

inline constexpr const char* kDefaultFontName =
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";  // ＭＳ Ｐゴシック

// The setting-bearing fields of a text record. Texts are UTF-8; an absent font name or text is
// written like an empty one. Setters apply the rules that every reader of settings relies on.
struct CTextureStringSettings {
  int FontSize = 12;
  std::optional<std::string> FontName = std::string(kDefaultFontName);
  std::optional<std::string> Text;
  int HorizontalAlign = 1;
  int VerticalAlign = 1;
  int PrintValueType = 0;
  int PrintValueFigures = 3;
  ColorRGB Color{0, 0, 0};

  // 0 or less stores 12.
  void SetFontSize(int size) { FontSize = size <= 0 ? 12 : size; }
  // Below 0 stores 0.
  void SetFigures(int figures) { PrintValueFigures = figures < 0 ? 0 : figures; }
  // Empty leaves the name absent.
  void SetFontName(const std::string& name) {
    if (name.empty())
      FontName.reset();
    else
      FontName = name;
  }
  void SetText(const std::string& text) {
    if (text.empty())
      Text.reset();
    else
      Text = text;
  }
  bool operator==(const CTextureStringSettings&) const = default;

  const std::string& FontNameOrEmpty() const {
    static const std::string empty;
    return FontName ? *FontName : empty;
  }
  const std::string& TextOrEmpty() const {
    static const std::string empty;
    return Text ? *Text : empty;
  }
};

}  // namespace tarvex
