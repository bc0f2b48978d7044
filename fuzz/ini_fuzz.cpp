// Fuzz target of the INI text model: any bytes parse, and a value stored into the parsed text
// reads back unchanged after the text is parsed again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tarvex::CIniDocument doc = tarvex::CIniDocument::Parse(bytes);
  doc.Find("SimpleDraw", "PointColor");
  doc.Find("OpenGraph", "InitialDir");

  // Use the input's tail as a value (without line breaks) and check the round trip.
  std::string value(bytes.substr(size / 2));
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  if (!doc.Set("OpenGraph", "InitialDir", value)) std::abort();
  tarvex::CIniDocument back = tarvex::CIniDocument::Parse(doc.Text());
  const std::string* read = back.Find("OpenGraph", "InitialDir");
  if (!read) std::abort();
  // Bytes that are not UTF-8 are decoded on reading, so only UTF-8 values must come back as is.
  if (tarvex::IsValidUtf8(value) && *read != value) std::abort();
  return 0;
}
