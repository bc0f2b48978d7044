// The settings schema: every appearance setting as one row (key, value form, get, set) in a
// table per setting-file section, in file order. The setting file's writer and reader, the
// defaults test and the settings dialog all walk these tables, so a key is spelled only here.
// Set goes through the clamping setters, so ranges stay where the settings structs keep them;
// the few keys with side effects are rows with their own get and set.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "settings/SettingTypes.h"

namespace tarvex {

class CGraphModel;

// How a value is stored; the file that stores it decides the text (see SettingFile, IniFile).
enum class SettingForm : uint8_t {
  Int,
  Flag,
  Real,
  Pair,  // two reals
  Reals3,
  Reals4,
  Colour,  // three reals, red green blue as fractions
  Ints2,
  Text,        // the whole value, UTF-8
  Bound,       // a real kept with the text it was typed as: stored as that text
  AxisRotate,  // rotation mode and the X and Z axis angles: stored as "0,0,0" or "1,x,z"
};

// One value in any form: Ints for Int, Flag and Ints2; Reals for the real forms (Bound: the
// number, AxisRotate: mode, angle X, angle Z); Text for Text, Bound and AxisRotate.
struct SettingValue {
  int32_t Ints[2] = {0, 0};
  double Reals[4] = {0, 0, 0, 0};
  bool Flag = false;
  std::string Text;
};

template <class Target>
struct BasicSettingRow {
  const char* Key;
  SettingForm Form;
  // instance: which of the section's look-alike siblings (axis X, Y, Z; plane XY, XZ, YZ).
  SettingValue (*Get)(const Target&, int instance);
  void (*Set)(Target&, int instance, const SettingValue&);
};

template <class Target>
struct BasicSettingSection {
  const char* Name;  // without the brackets
  int Instance;
  std::span<const BasicSettingRow<Target>> Rows;

  const BasicSettingRow<Target>* Find(std::string_view key) const {
    for (const auto& row : Rows)
      if (key == row.Key) return &row;
    return nullptr;
  }
};

using SettingRow = BasicSettingRow<CGraphModel>;
using SettingSection = BasicSettingSection<CGraphModel>;

// The eighteen sections of the setting file, in writing order.
std::span<const SettingSection> AppearanceSchema();

// A row and its section by section name (without brackets) and key; both null when unknown.
struct SettingRef {
  const SettingSection* Section = nullptr;
  const SettingRow* Row = nullptr;
};
SettingRef FindSetting(std::string_view section, std::string_view key);

// ==== typed values ==============================================================================

inline SettingValue ToSettingValue(int32_t v) {
  SettingValue s;
  s.Ints[0] = v;
  return s;
}
inline SettingValue ToSettingValue(bool v) {
  SettingValue s;
  s.Flag = v;
  return s;
}
inline SettingValue ToSettingValue(double v) {
  SettingValue s;
  s.Reals[0] = v;
  return s;
}
inline SettingValue ToSettingValue(const Pair2& p) {
  SettingValue s;
  s.Reals[0] = p.x, s.Reals[1] = p.y;
  return s;
}
inline SettingValue ToSettingValue(const ColorRGB& c) {
  SettingValue s;
  s.Reals[0] = c.r, s.Reals[1] = c.g, s.Reals[2] = c.b;
  return s;
}
inline SettingValue ToSettingValue(const double (&v)[3]) {
  SettingValue s;
  for (int i = 0; i < 3; ++i) s.Reals[i] = v[i];
  return s;
}
inline SettingValue ToSettingValue(const std::array<double, 4>& v) {
  SettingValue s;
  for (int i = 0; i < 4; ++i) s.Reals[i] = v[i];
  return s;
}
inline SettingValue ToSettingValue(const std::array<int32_t, 2>& v) {
  SettingValue s;
  s.Ints[0] = v[0], s.Ints[1] = v[1];
  return s;
}
inline SettingValue ToSettingValue(const std::string& v) {
  SettingValue s;
  s.Text = v;
  return s;
}

template <class T>
T SettingValueAs(const SettingValue& v) {
  if constexpr (std::is_same_v<T, bool>)
    return v.Flag;
  else if constexpr (std::is_same_v<T, int32_t>)
    return v.Ints[0];
  else if constexpr (std::is_same_v<T, double>)
    return v.Reals[0];
  else if constexpr (std::is_same_v<T, Pair2>)
    return Pair2{v.Reals[0], v.Reals[1]};
  else if constexpr (std::is_same_v<T, ColorRGB>)
    return ColorRGB{v.Reals[0], v.Reals[1], v.Reals[2]};
  else if constexpr (std::is_same_v<T, std::array<double, 4>>)
    return {v.Reals[0], v.Reals[1], v.Reals[2], v.Reals[3]};
  else if constexpr (std::is_same_v<T, std::array<int32_t, 2>>)
    return {v.Ints[0], v.Ints[1]};
  else if constexpr (std::is_same_v<T, std::string>)
    return v.Text;
  else
    static_assert(!sizeof(T), "no setting form for this type");
}

template <class T>
constexpr SettingForm SettingFormOf() {
  if constexpr (std::is_same_v<T, bool>)
    return SettingForm::Flag;
  else if constexpr (std::is_same_v<T, int32_t>)
    return SettingForm::Int;
  else if constexpr (std::is_same_v<T, double>)
    return SettingForm::Real;
  else if constexpr (std::is_same_v<T, Pair2>)
    return SettingForm::Pair;
  else if constexpr (std::is_same_v<T, ColorRGB>)
    return SettingForm::Colour;
  else if constexpr (std::is_same_v<T, double[3]>)
    return SettingForm::Reals3;
  else if constexpr (std::is_same_v<T, std::array<double, 4>>)
    return SettingForm::Reals4;
  else if constexpr (std::is_same_v<T, std::array<int32_t, 2>>)
    return SettingForm::Ints2;
  else if constexpr (std::is_same_v<T, std::string>)
    return SettingForm::Text;
  else
    static_assert(!sizeof(T), "no setting form for this type");
}

// ==== building rows =============================================================================

// The whole target as the part a row works on.
struct WholeTarget {
  template <class T>
  T& operator()(T& t, int) const {
    return t;
  }
};

// Row makers for tables over Target. Reach is a captureless lambda type (t, instance) -> the
// part of the target that holds the setting.
template <class Target>
struct SettingRowMaker {
  using Row = BasicSettingRow<Target>;

  // Get: a data member or a const member function of the part; Set: a data member (assigned)
  // or a member function (a setter that keeps the value in range). The form follows the type.
  template <auto Get, auto Set = Get, class Reach = WholeTarget>
  static Row Field(const char* key, Reach = {}) {
    using T = std::remove_cvref_t<decltype(std::invoke(Get, Reach{}(std::declval<const Target&>(), 0)))>;
    return {key, SettingFormOf<T>(),
            [](const Target& t, int i) { return ToSettingValue(std::invoke(Get, Reach{}(t, i))); },
            [](Target& t, int i, const SettingValue& v) {
              auto& part = Reach{}(t, i);
              if constexpr (!std::is_member_object_pointer_v<decltype(Set)>) {
                (part.*Set)(SettingValueAs<T>(v));
              } else if constexpr (std::is_array_v<T>) {
                for (size_t k = 0; k < std::extent_v<T>; ++k) (part.*Set)[k] = v.Reals[k];
              } else {
                part.*Set = SettingValueAs<T>(v);
              }
            }};
  }

  // Get and Set as captureless lambdas over typed values: (t, instance) -> T and (t, instance, T).
  template <class Get, class Set>
  static Row Typed(const char* key, Get, Set) {
    using T = std::remove_cvref_t<std::invoke_result_t<Get, const Target&, int>>;
    return {key, SettingFormOf<T>(), [](const Target& t, int i) { return ToSettingValue(Get{}(t, i)); },
            [](Target& t, int i, const SettingValue& v) { Set{}(t, i, SettingValueAs<T>(v)); }};
  }
};

}  // namespace tarvex
