// Encoding detection and CP932 conversion.
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

const char kUtf8Nihongo[] = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本 in UTF-8
const char kSjisNihongo[] = "\x93\xFA\x96\x7B";          // 日本 in CP932

TEST(TextCodec, DetectsEncoding) {
  EXPECT_EQ(DetectEncoding("abc"), TextEncoding::Cp932);
  EXPECT_EQ(DetectEncoding(kUtf8Nihongo), TextEncoding::Utf8);
  EXPECT_EQ(DetectEncoding(kSjisNihongo), TextEncoding::Cp932);
  // After a byte order mark the same rule holds.
  EXPECT_EQ(DetectEncoding(std::string("\xEF\xBB\xBF") + kUtf8Nihongo), TextEncoding::Utf8);
  EXPECT_EQ(DetectEncoding(std::string("\xEF\xBB\xBF") + kSjisNihongo), TextEncoding::Cp932);
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE6\x97"));      // truncated
}

TEST(TextCodec, RoundTripsJapanese) {
  EXPECT_EQ(DecodeText(kSjisNihongo, TextEncoding::Cp932), kUtf8Nihongo);
  EXPECT_EQ(EncodeCp932(kUtf8Nihongo), kSjisNihongo);
  // "点の数が少ないです" survives a round trip through CP932.
  const std::string msg =
      "\xE7\x82\xB9\xE3\x81\xAE\xE6\x95\xB0\xE3\x81\x8C\xE5\xB0\x91\xE3\x81\xAA\xE3\x81\x84\xE3\x81\xA7\xE3\x81\x99";
  EXPECT_EQ(DecodeText(EncodeCp932(msg), TextEncoding::Cp932), msg);
}

TEST(TextCodec, BadBytesDoNotStopConversion) {
  EXPECT_EQ(EncodeCp932("a\xF0\x9F\x98\x80"
                        "b"),
            "a?b");  // emoji has no CP932 form
  std::string s = DecodeText(
      "a\xA0"
      "b",
      TextEncoding::Cp932);  // a byte CP932 does not define
  EXPECT_EQ(s.front(), 'a');
  EXPECT_EQ(s.back(), 'b');
  EXPECT_EQ(DecodeText("x\xFF", TextEncoding::Utf8), "x\xEF\xBF\xBD");
  // Ill-formed UTF-8 is repaired into well-formed text (found by fuzzing the INI reader).
  for (const char* bad : {"\xF5\x8F\x94", "\xC0\x80", "\xED\xA0\x80", "a\xE6\x97", "\x80\x80"})
    EXPECT_TRUE(IsValidUtf8(DecodeText(bad, TextEncoding::Utf8))) << bad;
}

}  // namespace
}  // namespace tarvex
