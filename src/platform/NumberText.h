// Numbers in files: parsing and formatting with the C library's rules in the "C" locale,
// whatever locale the process runs under (Qt sets it from the environment).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace tarvex {

// strtod rules on [begin, end): leading white space, optional sign, decimal or hexadecimal
// digits, optional exponent, inf/infinity/nan. Stops at the first byte that cannot continue the
// number; *stop (when given) receives that position, or begin when no number was found (then
// the result is 0). Overflow gives ±HUGE_VAL like strtod.
double ParseDouble(const char* begin, const char* end, const char** stop = nullptr);
inline double ParseDouble(std::string_view s) { return ParseDouble(s.data(), s.data() + s.size()); }

// atoi rules on [begin, end): leading white space, optional sign, decimal digits; no digits
// give 0. Values outside the int range are clamped (atoi leaves them undefined).
int ParseInt(const char* begin, const char* end);
inline int ParseInt(std::string_view s) { return ParseInt(s.data(), s.data() + s.size()); }

// printf in the "C" locale. Same conversions and results as the C library's printf.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* format, va_list args);

// Fast forms of "%e" and "%f" with the given precision (6 is printf's default).
std::string FormatE(double v, int precision = 6);
std::string FormatF(double v, int precision = 6);
// Appends to out without allocating a temporary (for writers of large files).
void AppendE(std::string& out, double v, int precision = 6);
void AppendF(std::string& out, double v, int precision = 6);

}  // namespace tarvex
