// Code-page conversion with iconv. Each thread keeps its own pair of converters.
#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace tarvex {
namespace {

bool AllAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in; on an invalid or unconvertible input sequence emits `bad` and skips
  // `skip(in)` bytes.
  template <class Skip>
  std::string Run(std::string_view in, std::string_view bad, Skip skip) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      for (unsigned char c : in) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(bad);
      return out;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    while (srcLeft > 0) {
      char* dst = out.data() + used;
      size_t dstLeft = out.size() - used;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      used = out.size() - dstLeft;
      if (r != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
      } else {  // EILSEQ or EINVAL (truncated sequence at the end)
        if (out.size() - used < bad.size()) out.resize(out.size() * 2 + bad.size());
        out.replace(used, bad.size(), bad);
        used += bad.size();
        size_t n = skip(std::string_view(src, srcLeft));
        src += n;
        srcLeft -= n;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
};

size_t Utf8SequenceLength(std::string_view s) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (n > s.size()) n = 1;
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  return n;
}

}  // namespace

bool HasUtf8Bom(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF"; }

// Length of the well-formed UTF-8 sequence at the start of s (1 for ASCII); 0 when it is not
// well formed (stray trail byte, overlong form, surrogate, beyond U+10FFFF, truncated).
size_t WellFormedLength(std::string_view s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  unsigned char c = p[0];
  if (c < 0x80) return 1;
  size_t n;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t n = WellFormedLength(s.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

TextEncoding DetectEncoding(std::string_view bytes) {
  // A byte order mark decides nothing: editors put one in front of Shift-JIS text too, so the
  // bytes after it are judged like any others.
  if (HasUtf8Bom(bytes)) bytes.remove_prefix(3);
  if (AllAscii(bytes)) return TextEncoding::Cp932;
  return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
  if (AllAscii(bytes)) return std::string(bytes);
  if (encoding == TextEncoding::Utf8) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    // Every byte that does not start a well-formed sequence becomes U+FFFD, so the result is
    // always valid UTF-8 (iconv lets some ill-formed sequences through).
    std::string out;
    out.reserve(bytes.size() + 16);
    for (size_t i = 0; i < bytes.size();) {
      size_t n = WellFormedLength(bytes.substr(i));
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(bytes.substr(i, n));
        i += n;
      }
    }
    return out;
  }
  thread_local Converter conv("UTF-8", "CP932");
  // A lead byte followed by an invalid trail byte: drop only the lead byte.
  return conv.Run(bytes, "\xEF\xBF\xBD", [](std::string_view) { return size_t{1}; });
}

std::string EncodeCp932(std::string_view utf8) {
  if (AllAscii(utf8)) return std::string(utf8);
  thread_local Converter conv("CP932", "UTF-8");
  return conv.Run(utf8, "?", Utf8SequenceLength);
}

}  // namespace tarvex
