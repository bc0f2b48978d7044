// JSON report of a data set, written by hand: the shape is fixed and small.
#include "cli/InfoJson.h"

#include <charconv>
#include <cmath>

#include "data/GraphDataSet.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

namespace tarvex {

std::string JsonString(const std::string& text) {
  // Texts are UTF-8; bytes that are not (a reason quoting a file some reader did not decode) are
  // read as the program reads such files, so the report stays valid UTF-8 whatever it quotes.
  const std::string s = IsValidUtf8(text) ? text : DecodeText(text, TextEncoding::Cp932);
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20)
          out += FormatC("\\u%04x", c);
        else
          out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

void AppendJsonNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  out += s;
  // Keep doubles recognisable as such (0.0 rather than 0).
  if (s.find_first_of(".eEn") == std::string_view::npos) out += ".0";
}

namespace {
void Key(std::string& out, const char* key) {
  out += ", \"";
  out += key;
  out += "\": ";
}
void Int(std::string& out, const char* key, long long v) {
  Key(out, key);
  out += std::to_string(v);
}
void Num(std::string& out, const char* key, double v) {
  Key(out, key);
  AppendJsonNumber(out, v);
}
}  // namespace

std::string InfoJson(const CGraphDataSet& d, bool ok, const std::vector<std::string>& messages, bool full,
                     const std::vector<std::string>& reasons) {
  std::string out = "{\"ok\": ";
  out += ok ? "true" : "false";
  out += ", \"messages\": [";
  for (size_t i = 0; i < messages.size(); ++i) {
    if (i) out += ", ";
    out += JsonString(messages[i]);
  }
  out += "], \"details\": [";
  for (size_t i = 0; i < messages.size(); ++i) {
    if (i) out += ", ";
    out += JsonString(i < reasons.size() ? reasons[i] : std::string());
  }
  // Then what the load read but does not show as it is (rows merged, points left out): no
  // message box goes with these, so they follow the reasons of the messages.
  for (size_t i = 0; i < d.LoadNotes.size(); ++i) {
    if (i || !messages.empty()) out += ", ";
    out += JsonString(d.LoadNotes[i]);
  }
  out += "]";
  Int(out, "FormatType", d.FormatType);
  Int(out, "StructureType", d.StructureType);
  Int(out, "PointCount", d.PointCount);
  Int(out, "ElementCount", d.ElementCount);
  Int(out, "ValueCount", d.ValueCount);
  Int(out, "ValueWidth", d.ValueWidth);
  Num(out, "ValueMin", d.ValueMin);
  Num(out, "ValueMax", d.ValueMax);
  Num(out, "SubValueMin", d.SubValueMin);
  Num(out, "SubValueMax", d.SubValueMax);
  Key(out, "Bounds");
  out += "[";
  const double b[6] = {d.XMin, d.XMax, d.YMin, d.YMax, d.ZMin, d.ZMax};
  for (int i = 0; i < 6; ++i) {
    if (i) out += ", ";
    AppendJsonNumber(out, b[i]);
  }
  out += "]";
  Int(out, "GridColumns", d.GridColumns);
  Int(out, "GridRows", d.GridRows);
  Key(out, "HeaderText1");
  out += JsonString(d.HeaderText1);
  Key(out, "HeaderText2");
  out += JsonString(d.HeaderText2);
  Key(out, "ProjectionDirection");
  out += "[";
  for (int i = 0; i < 3; ++i) {
    if (i) out += ", ";
    AppendJsonNumber(out, d.ProjectionDirection[i]);
  }
  out += "]";
  Int(out, "PointNumberCount", d.PointNumberCount);
  if (full) {
    Key(out, "Points");
    out += "[";
    for (int32_t i = 0; i < d.PointCount; ++i) {
      if (i) out += ", ";
      const double* p = d.Point(i);
      out += "[";
      AppendJsonNumber(out, p[0]);
      out += ", ";
      AppendJsonNumber(out, p[1]);
      out += ", ";
      AppendJsonNumber(out, p[2]);
      out += "]";
    }
    out += "]";
    Key(out, "Elements");
    out += "[";
    for (int32_t i = 0; i < d.ElementCount; ++i) {
      if (i) out += ", ";
      uint32_t type = 0, idx[4];
      int n = d.GetElement(i, type, idx);
      out += "[" + std::to_string(type);
      for (int k = 0; k < n; ++k) out += ", " + std::to_string(idx[k]);
      out += "]";
    }
    out += "]";
    Key(out, "Values");
    out += "[";
    for (int32_t i = 0; i < d.ValueCount; ++i) {
      if (i) out += ", ";
      out += "[";
      for (int k = 0; k < d.ValueWidth; ++k) {
        if (k) out += ", ";
        AppendJsonNumber(out, d.Values[static_cast<size_t>(i) * d.ValueWidth + k]);
      }
      out += "]";
    }
    out += "]";
    Key(out, "PointNumbers");
    out += "[";
    for (int32_t i = 0; i < d.PointNumberCount; ++i) {
      if (i) out += ", ";
      out += std::to_string(d.PointNumbers[i]);
    }
    out += "]";
  }
  out += "}";
  return out;
}

}  // namespace tarvex
