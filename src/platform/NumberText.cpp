// C-locale number conversion. The fast paths use std::from_chars/std::to_chars, which are
// locale-free; whatever they do not accept exactly as strtod does falls back to strtod_l with a
// "C" locale object.
#include "platform/NumberText.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarvex {
namespace {

// Made on the first call and then shared by strtod_l in SlowParse and by the uselocale switch in
// FormatCV.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Space plus '\t' through '\r' (tab, newline, vertical tab, form feed, carriage return), the white
// space the C locale's isspace accepts.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

double SlowParse(const char* begin, const char* end, const char** stop) {
  // strtod needs a terminated string; fields are short, long runs are rare.
  char small[128];
  std::vector<char> big;
  size_t n = static_cast<size_t>(end - begin);
  char* buf = small;
  // Fields under 128 bytes use the stack buffer; e.g. a 200-byte field is copied into big, sized
  // 201 to hold the terminator.
  if (n >= sizeof small) {
    big.resize(n + 1);
    buf = big.data();
  }
  std::memcpy(buf, begin, n);
  buf[n] = '\0';
  char* e = nullptr;
  double v = strtod_l(buf, &e, CLocale());
  // e points into the copy, so its offset is mapped back into the caller's range.
  if (stop) *stop = begin + (e - buf);
  return v;
}

}  // namespace

double ParseDouble(const char* begin, const char* end, const char** stop) {
  const char* p = begin;
  while (p < end && IsCSpace(*p)) ++p;
  if (p < end) {
    const char* q = p;
    bool neg = false;
    if (*q == '-') {
      neg = true;
      ++q;
    } else if (*q == '+') {
      ++q;
    }
    // Hexadecimal input is strtod's alone.
    bool hex = (end - q >= 2 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X'));
    // from_chars accepts a leading '-' of its own, so a second sign as in "--5" would come back as
    // 5; such input goes to strtod instead, which finds no number.
    if (!hex && q < end && *q != '-' && *q != '+') {
      double v = 0;
      auto r = std::from_chars(q, end, v, std::chars_format::general);
      if (r.ec == std::errc()) {
        if (stop) *stop = r.ptr;
        return neg ? -v : v;
      }
      // No number starts at q: *stop goes back to begin, not past the skipped spaces or the sign,
      // the position strtod reports when it converts nothing.
      if (r.ec == std::errc::invalid_argument) {
        if (stop) *stop = begin;
        return 0.0;
      }
      // Out of range: strtod decides between ±HUGE_VAL, a denormal and 0.
    }
  }
  return SlowParse(begin, end, stop);
}

int ParseInt(const char* begin, const char* end) {
  const char* p = begin;
  while (p < end && IsCSpace(*p)) ++p;
  bool neg = false;
  if (p < end && (*p == '-' || *p == '+')) {
    neg = (*p == '-');
    ++p;
  }
  long long v = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    // Digits stop being added once v exceeds INT_MAX + 1, so long runs cannot overflow long long;
    // "99999999999" keeps 9999999999 and clamps to INT_MAX, while "-2147483648" gives exactly
    // INT_MIN.
    if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (*p - '0');
  }
  if (neg) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::string FormatCV(const char* format, va_list args) {
  // uselocale changes only this thread's locale, and the old one is put back before returning.
  locale_t old = uselocale(CLocale());
  va_list copy;
  // The first vsnprintf consumes the va_list it gets, so it works on a copy and the sized retry
  // below can still use args.
  va_copy(copy, args);
  char small[256];
  int n = vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  std::string out;
  if (n < 0) {
    out.clear();
  } else if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    out.resize(static_cast<size_t>(n) + 1);
    vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  uselocale(old);
  return out;
}

std::string FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = FormatCV(format, args);
  va_end(args);
  return s;
}

namespace {
void AppendChars(std::string& out, double v, std::chars_format fmt, int precision) {
  char buf[400];  // "%f" of the largest double needs 309 digits plus precision
  auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
  if (r.ec == std::errc()) {
    out.append(buf, r.ptr);
  } else {
    // When to_chars runs out of room (e.g. with a large precision), the text comes from printf's
    // "%e" or "%f" in the C locale instead.
    out += FormatC(fmt == std::chars_format::scientific ? "%.*e" : "%.*f", precision, v);
  }
}
}  // namespace

void AppendE(std::string& out, double v, int precision) {
  AppendChars(out, v, std::chars_format::scientific, precision);
}
void AppendF(std::string& out, double v, int precision) { AppendChars(out, v, std::chars_format::fixed, precision); }
std::string FormatE(double v, int precision) {
  std::string s;
  AppendE(s, v, precision);
  return s;
}
std::string FormatF(double v, int precision) {
  std::string s;
  AppendF(s, v, precision);
  return s;
}

}  // namespace tarvex
