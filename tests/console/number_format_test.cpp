/*
 * Checks three conversions between numbers and text with tables of values: free-form printing,
 * printing through a field format, and parsing. Free-form printing keeps at most seven significant
 * digits; parsing accepts a string only if all of it is a number.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

using namespace vorthane;

// A number that is not negative gets a blank in place of the sign, and each text ends in a blank.
// Whole numbers of more than seven digits change to exponent form, as 10000000 to 1E+07.
TEST(NumberFormat, PlainNumbers) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0, " 0 "},
      {5, " 5 "},
      {-3, "-3 "},
      {0.25f, " .25 "},
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {1.5f, " 1.5 "},
      {100, " 100 "},
      {9999999, " 9999999 "},
      {12345678, " 1.234568E+07 "},
      {10000000, " 1E+07 "},
      {1.0f / 3, " .3333333 "},
      {2.0f / 3, " .6666667 "},
      {123.456f, " 123.456 "},
      {1e-7f, " .0000001 "},
      {1.5e-8f, " 1.5E-08 "},
      {-2.5e-9f, "-2.5E-09 "},
      {1e20f, " 1E+20 "},
      {6000, " 6000 "},
      // Exact ties round half up, not to even; a carry can reach the first digit.
      {123456.25f, " 123456.3 "},
      {12345665, " 1.234567E+07 "},
      {1.99999988f, " 2 "},
  };
  for (const Case& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.value;
}

// Each # and the comma give one place of width, so "#######," holds 8 characters; 1,234,567 needs
// 9 and is printed in full behind a %. A % at the end of the format is literal.
TEST(NumberFormat, FormattedFields) {
  struct Case {
    const char* format;
    float value;
    const char* text;
  } cases[] = {
      {"#######,", 12345, "  12,345"},
      {"#######,", 0, "       0"},
      {"#######,", 1234567, "%1,234,567"},
      {"########,", 1234567, "1,234,567"},
      {"########,", -1234, "   -1,234"},
      {"###%", 100, "100%"},
      {"###%", 5, "  5%"},
      {"###%", 99.5f, "100%"},
      {"###%", 1000, "%1000%"},
      {"###%", -50, "-50%"},
      {"###%", -100, "%-100%"},
      {"(###)", 7, "(  7)"},
      {"(###)", 1000, "(%1000)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_using(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(NumberFormat, ParsesDecimalNumbersOnly) {
  float v = 0;
  EXPECT_TRUE(parse_number("2.5", v));
  EXPECT_FLOAT_EQ(v, 2.5f);
  EXPECT_TRUE(parse_number("-.5", v));
  EXPECT_FLOAT_EQ(v, -0.5f);
  EXPECT_TRUE(parse_number("1E3", v));
  EXPECT_FLOAT_EQ(v, 1000);
  EXPECT_TRUE(parse_number("+7", v));
  EXPECT_FLOAT_EQ(v, 7);
  // A leading blank is refused as well, so a caller has to strip it first.
  for (const char* bad : {"", "-", ".", "1.2.3", "12abc", "1E", "abc", " 1"}) {
    EXPECT_FALSE(parse_number(bad, v)) << bad;
  }
}
