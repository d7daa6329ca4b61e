/*
 * Checks reading of comma- and line-separated fields, from memory through text() or from a named
 * file; each read consumes one field, so reads must follow the order of the data.
 */
#include "console/text_file.h"

#include <gtest/gtest.h>

#include "console/fatal.h"
#include "tests/support/scenario.h"

using namespace vorthane;

namespace {
TextFile text(const std::string& s) {
  return TextFile(std::vector<char>(s.begin(), s.end()));
}
}  // namespace

TEST(TextFile, ReadsNamesAndNumbersAcrossLinesAndQuotes) {
  // Quotes protect the comma in a name, while blanks around an unquoted name are dropped.
  TextFile f = text("CLUB,2\r\n\"SWORD, LONG\"  ,12.5\r\n  PLAIN NAME   ,-3E2 \r\nLAST, 7\r\n");
  EXPECT_EQ(f.read_text(), "CLUB");
  EXPECT_FLOAT_EQ(f.read_number(), 2);
  EXPECT_EQ(f.read_text(), "SWORD, LONG");
  EXPECT_FLOAT_EQ(f.read_number(), 12.5f);
  EXPECT_EQ(f.read_text(), "PLAIN NAME");
  EXPECT_FLOAT_EQ(f.read_number(), -300);
  EXPECT_EQ(f.read_text(), "LAST");
  EXPECT_FLOAT_EQ(f.read_number(), 7);
  try {
    f.read_text();
    FAIL() << "read past the end";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "Input past end");
  }
}

TEST(TextFile, NumbersEndAtBlanksAndBadNumbersReadAsZero) {
  TextFile f = text("5 6\nXYZ\n12Q\n1.5.3\n12E+\n-.5E2X\n");
  // What follows the number part is skipped with its field: 12Q gives 12 and the next read starts
  // at 1.5.3.
  for (float expected : {5.0f, 6.0f, 0.0f, 12.0f, 1.5f, 12.0f, -50.0f}) {
    EXPECT_FLOAT_EQ(f.read_number(), expected);
  }
  // A long damaged field reads as its number part in one pass.
  TextFile damaged = text(std::string(100000, '1') + std::string(100000, 'Q') + "\n");
  // An overflowing number is held at the largest MBF single, just under 2^127.
  EXPECT_FLOAT_EQ(damaged.read_number(), 1.7014117e38f);
}

TEST(TextFile, MissingFileIsNotFound) {
  vorthane::testing::TempDir dir;
  try {
    TextFile f("WEAPON.DAT");
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
}
