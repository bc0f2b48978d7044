// Readable names for parameterised test cases: ctest lists `Suite.Test/<name>` instead of the
// raw bytes of the parameter.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvex::testing {

// A test-name form of text: letters and digits kept, signs spelt out, every other run of
// characters one underscore; at most 40 characters, "empty" for nothing.
inline std::string NameOfText(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (c == '+')
      name += "plus";
    else if (c == '-')
      name += "minus";
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.size() > 40) name.resize(40);
  return name.empty() ? "empty" : name;
}

// The case's place in its table, then text: unique even where two rows read the same.
inline std::string IndexedName(std::size_t index, std::string_view text) {
  return std::to_string(index) + "_" + NameOfText(text);
}

}  // namespace tarvex::testing
