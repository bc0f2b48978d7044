// C-locale number parsing and formatting, also under a locale whose decimal point is a comma.
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../support/ParamName.h"

namespace tarvex {
namespace {

// One row of the table: the input text, the value ParseDouble must return and how many characters
// it must report as read through its stop pointer.
struct ParseCase {
  const char* text;
  double value;
  size_t consumed;
};

class ParseDoubleTest : public ::testing::TestWithParam<ParseCase> {};

// The count is stop minus the start, so "1e" and "1e+" count 1: an exponent with no digits is not
// part of the number. "1,5" stops at the comma for the same reason, since only a point is a
// decimal point.
TEST_P(ParseDoubleTest, MatchesStrtodRules) {
  const ParseCase& c = GetParam();
  const char* stop = nullptr;
  double v = ParseDouble(c.text, c.text + std::strlen(c.text), &stop);
  EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  EXPECT_EQ(static_cast<size_t>(stop - c.text), c.consumed) << c.text;
}

// "1e400" and "-1e400" overflow to plus or minus HUGE_VAL yet still read all their characters,
// "1e-400" underflows to 0 over 6, and "0x10" is read as hexadecimal 16 over 4 characters.
INSTANTIATE_TEST_SUITE_P(Cases, ParseDoubleTest,
                         ::testing::Values(ParseCase{"1.5", 1.5, 3}, ParseCase{"+2.5e2", 250, 6},
                                           ParseCase{"-.5", -0.5, 3}, ParseCase{"  7", 7, 3}, ParseCase{"1e", 1, 1},
                                           ParseCase{"1e+", 1, 1}, ParseCase{"2d4", 2, 1}, ParseCase{"abc", 0, 0},
                                           ParseCase{"-", 0, 0}, ParseCase{"0x10", 16, 4}, ParseCase{"1,5", 1, 1},
                                           ParseCase{"5.", 5, 2}, ParseCase{"1e400", HUGE_VAL, 5},
                                           ParseCase{"-1e400", -HUGE_VAL, 6}, ParseCase{"1e-400", 0, 6},
                                           ParseCase{"inf", HUGE_VAL, 3}),
                         [](const auto& info) { return testing::IndexedName(info.index, info.param.text); });

// NaN never equals itself, so the value is tested with isnan rather than EXPECT_DOUBLE_EQ.
TEST(ParseDouble, NanIsRead) {
  const char t[] = "nan";
  EXPECT_TRUE(std::isnan(ParseDouble(t, t + 3)));
}

// Like atoi: leading spaces are skipped, reading stops at the first non-digit ("3.9" gives 3), no
// digits gives 0, and values past the int range saturate, e.g. 99999999999 becomes 2147483647.
TEST(ParseInt, FollowsAtoi) {
  EXPECT_EQ(ParseInt("  -42x"), -42);
  EXPECT_EQ(ParseInt("+7"), 7);
  EXPECT_EQ(ParseInt("x7"), 0);
  EXPECT_EQ(ParseInt("3.9"), 3);
  EXPECT_EQ(ParseInt("99999999999"), 2147483647);
  EXPECT_EQ(ParseInt("-99999999999"), -2147483647 - 1);
}

TEST(FormatNumbers, MatchPrintf) {
  EXPECT_EQ(FormatE(1.0), "1.000000e+00");
  EXPECT_EQ(FormatE(-12345.678), "-1.234568e+04");
  EXPECT_EQ(FormatF(0.5), "0.500000");
  EXPECT_EQ(FormatF(1e20), "100000000000000000000.000000");
  EXPECT_EQ(FormatC("%s=%d,%f", "Key", 3, 2.25), "Key=3,2.250000");
  std::string longText(1000, 'a');
  EXPECT_EQ(FormatC("%s", longText.c_str()), longText);
}

// A German user must still read and write files with a decimal point.
TEST(NumberText, IgnoresTheProcessLocale) {
  // The string setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    if (std::getenv("CI")) FAIL() << "de_DE.UTF-8 locale missing";
    GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
  }
  EXPECT_EQ(FormatC("%f", 0.5), "0.500000");
  EXPECT_EQ(FormatF(0.5), "0.500000");
  // Under this locale a comma is the decimal point, yet "0.25" must still read fully; "0x1.8p1" is
  // 1.5 times 2 to the 1, which is 3.
  EXPECT_DOUBLE_EQ(ParseDouble("0.25"), 0.25);
  EXPECT_DOUBLE_EQ(ParseDouble("1e400x"), HUGE_VAL);  // the strtod fallback path
  EXPECT_DOUBLE_EQ(ParseDouble("0x1.8p1"), 3.0);
  // Put the saved locale back so later tests in the same process run under it; the skip and fail
  // paths above never changed it.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tarvex
