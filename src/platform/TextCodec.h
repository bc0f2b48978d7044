// Text encoding of files: the program holds text as UTF-8. A UTF-8 byte order mark at the start
// is skipped; the bytes after it are read as UTF-8 when they are valid UTF-8 with a non-ASCII
// byte, else as Shift-JIS (CP932). Files are written as CP932 (characters CP932 cannot hold
// become '?').
#pragma once

#include <string>
#include <string_view>

namespace tarvex {

enum class TextEncoding { Cp932, Utf8 };

bool HasUtf8Bom(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// The encoding a whole file's bytes are read in.
TextEncoding DetectEncoding(std::string_view bytes);
// Bytes in the given encoding to UTF-8. Invalid sequences become U+FFFD.
std::string DecodeText(std::string_view bytes, TextEncoding encoding);
// UTF-8 to CP932 bytes; unmappable or invalid characters become '?'.
std::string EncodeCp932(std::string_view utf8);

}  // namespace tarvex
