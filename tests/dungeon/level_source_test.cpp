// The readable level format: what it means, what it refuses, and that writing a level back
// out (from a source or from a built file) gives the same squares.
#include "tools/levels/level_source.h"

#include <gtest/gtest.h>

#include "tests/dungeon/level_test_support.h"

namespace vorthane::levels {
namespace {

using vorthane::testing::fixture;
using vorthane::testing::read_text;
using vorthane::testing::shipped_source;

// The line (1-based) of base_level1.txt that draws row r, and the boundary south of row k.
constexpr int row_line(int r) {
  return 9 + 2 * (24 - r);
}
constexpr int boundary_line(int k) {
  return 8 + 2 * (25 - k);
}

// Replaces one line, counted from 1. The new text may itself hold a line break, which inserts a
// line and moves all later ones down by one.
std::string replace_line(const std::string& text, int line, const std::string& with) {
  std::string out;
  std::istringstream in(text);
  int n = 0;
  for (std::string l; std::getline(in, l);) {
    ++n;
    if (n == line) {
      if (with != "\x7f") out += with + "\n";  // "\x7f": drop the line
    } else {
      out += l + "\n";
    }
  }
  return out;
}

// Overwrites characters from a column counted from 0 without shifting the rest of the line. A
// shorter line is first padded with blanks, so text can also be placed beyond its end.
std::string replace_at(const std::string& text, int line, size_t column, const std::string& with) {
  std::istringstream in(text);
  std::string l;
  for (int n = 0; n < line; ++n) std::getline(in, l);
  l.resize(std::max(l.size(), column + with.size()), ' ');
  l.replace(column, with.size(), with);
  return replace_line(text, line, l);
}

std::string error_of(const std::string& text) {
  try {
    parse_level_source(text, "x.txt");
  } catch (const SourceError& e) {
    return e.what();
  }
  // A source that parses gives this text, which matches none of the expected messages and so fails
  // the test readably.
  return "(parsed)";
}

TEST(LevelSource, MapsSymbolsToContentsAndBothFacesOfEachBoundary) {
  LevelSource level = read_level_source(fixture("base_level1"));
  EXPECT_EQ(level.number, 1);
  EXPECT_EQ(level.file_name, "ONE.DAT");
  EXPECT_EQ(level.monster_low, 1);
  EXPECT_EQ(level.monster_high, 8);
  const LevelMap& map = level.map;
  EXPECT_EQ(map.content(square_offset(3, 1)), content_value::kExit);
  EXPECT_EQ(map.content(square_offset(5, 3)), content_value::kStairsDown);
  EXPECT_EQ(map.content(square_offset(4, 2)), content_value::kEmpty);
  EXPECT_EQ(map.content(square_offset(10, 10)), content_value::kSolidRock);
  EXPECT_EQ(map.side(square_offset(4, 2), kNorth), side_value::kOpen);
  EXPECT_EQ(map.side(square_offset(4, 1), kWest), side_value::kWall);
  EXPECT_EQ(map.side(square_offset(4, 3), kEast), side_value::kWall);
  // The parser keeps the source line of each row and boundary, counted from 1 like the helpers
  // above.
  EXPECT_EQ(level.row_line[4], row_line(4));
  EXPECT_EQ(level.boundary_line[25], boundary_line(25));
}

TEST(LevelSource, OneWayArrowsAndMarksSetEachFaceApart) {
  std::string text = read_text(fixture("base_level1"));
  text = replace_line(text, 5, "monsters 1 8\noneway 7 secret wall");
  // Lines move down by one. Row 4: the boundary east of (4,2) becomes '>', the one east of
  // (4,1) the mark 7; the boundary north of (3,2) becomes 'v'.
  text = replace_at(text, row_line(4) + 1, 3 + 4 * 3, ">");
  text = replace_at(text, row_line(4) + 1, 3 + 4 * 2, "7");
  text = replace_at(text, boundary_line(4) + 1, 3 + 4 * 2 + 1, " v ");
  LevelSource level = parse_level_source(text, "x.txt");
  const LevelMap& map = level.map;
  // The arrow points the way that is open: '>' opens the east face of the western square and
  // leaves a wall on the other side.
  EXPECT_EQ(map.side(square_offset(4, 2), kEast), side_value::kOpen);
  EXPECT_EQ(map.side(square_offset(4, 3), kWest), side_value::kWall);
  // The first side named in a oneway line is the face seen from the west, here the secret door of
  // (4,1); the second is the face seen from the east.
  EXPECT_EQ(map.side(square_offset(4, 1), kEast), side_value::kSecretDoor);
  EXPECT_EQ(map.side(square_offset(4, 2), kWest), side_value::kWall);
  // For 'v' the way south is open, so the upper square has the open face and the lower one the
  // wall.
  EXPECT_EQ(map.side(square_offset(3, 2), kNorth), side_value::kWall);
  EXPECT_EQ(map.side(square_offset(4, 2), kSouth), side_value::kOpen);
  // A one-way boundary is flagged on both of its faces, whichever side is asked.
  EXPECT_TRUE(level.is_one_way(square_offset(4, 2), kEast));
  EXPECT_TRUE(level.is_one_way(square_offset(4, 3), kWest));
  EXPECT_FALSE(level.is_one_way(square_offset(4, 2), kNorth));
}

// Each fault names the file, the line and what is wrong.
TEST(LevelSource, RefusesMalformedSources) {
  // Each case changes one thing in a good source, so the message can only come from that change.
  const std::string base = read_text(fixture("base_level1"));
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {replace_at(base, row_line(4), 3 + 4 * 2 + 1, " q "),
       "x.txt:49: level 1, row 4, column 2: format: unknown square content 'q'"},
      {replace_at(base, row_line(4), 3 + 4 * 2 + 1, "300"), "unknown square content '300'"},
      {replace_at(base, boundary_line(4), 3 + 4 * 3, "-"),
       "x.txt:50: level 1, row 4, column 3: "
       "format: expected a post '+'"},
      {replace_at(base, row_line(4), 0, "14"),
       "x.txt:49: level 1, row 4: format: expected the "
       "row of squares labelled 4"},
      {replace_at(base, row_line(4), 3 + 4 * 2, "x"), "unknown boundary 'x'"},
      {replace_at(base, row_line(4), 3 + 4 * 2, "-"), "unknown boundary '-'"},
      {replace_at(base, boundary_line(4), 3 + 4 * 2 + 1, " | "), "unknown boundary '|'"},
      {replace_at(base, boundary_line(4), 3 + 4 * 2 + 1, "-D "),
       "x.txt:50: level 1, row 4, "
       "column 2: format: the boundary "
       "'-D ' at character 13"},
      {replace_at(base, row_line(4), 3 + 4 * 2, "7"), "one-way mark '7' is not declared"},
      {replace_at(base, row_line(4), 3, ">"), "a one-way mark cannot stand on the outer edge"},
      {replace_at(base, row_line(4), 3 + 4 * 2, "#"),
       "a '#' boundary must lie between squares "
       "of solid rock"},
      {replace_at(base, boundary_line(4), 3 + 4 * 2 + 1, "###"), "a '###' boundary must lie"},
      {replace_line(base, row_line(4), "\x7f"), "it needs 51"},
      {replace_at(base, row_line(4), 104, "|"),
       "x.txt:49: level 1, row 4: format: the line is "
       "105 characters long"},
      {replace_line(base, 4, "file LONGERNAME.DAT"),
       "x.txt:4: level 1: format: the file name "
       "'LONGERNAME.DAT' is longer than 10"},
      {replace_line(base, 4, "file ../A.DAT"), "'../A.DAT' is not a plain file name"},
      {replace_line(base, 4, "file A B"), "'file' needs one file name without blanks"},
      {replace_line(base, 4, ";"), "x.txt:6: level 1: format: the 'file' line is missing"},
      {replace_line(base, 3, "level 2"),
       "x.txt:3: level 1: format: a second 'level' line (the "
       "first is line 2)"},
      {replace_line(base, 2, "level 16"), "'level' needs a level number from 1 to 15"},
      {replace_line(base, 5, "monsters 1"), "'monsters' needs the lowest and highest"},
      {replace_line(base, 5, "monsters 1 8\noneway 1 wall wall"),
       "one-way mark 1 has the same side both ways"},
      {replace_line(base, 5, "monsters 1 8\noneway 1 wall portal"), "a side is one of open"},
      {replace_line(base, 5, "monster 1 8"), "unknown line 'monster'"},
      {replace_line(base, 60, "\x7f"), "the map has no 'end' line"},
      {base + "level 2\n", "nothing but comments may follow 'end'"},
  };
  for (const Case& c : cases) {
    std::string error = error_of(c.text);
    // The expected text may be any part of the message, so the cases that give no line number
    // check only the wording.
    EXPECT_NE(error.find(c.message), std::string::npos) << error << "\nwanted: " << c.message;
  }
}

// The tests above find the lines of base_level1.txt by number: the ruler under the map is
// line 59 and the end line 60.
TEST(LevelSource, BaseFixtureLayoutIsAsTheTestsAssume) {
  std::string base = read_text(fixture("base_level1"));
  std::istringstream in(base);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // This has to stop the test on failure, because the checks below index up to the last line.
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[1], "level 1");
  // The 0 stands at index 5, the middle of the three characters of column 0, which confirms the
  // column arithmetic used above.
  EXPECT_EQ(lines[59 - 1].substr(0, 6), "     0");
  EXPECT_EQ(lines[60 - 1], "end");
  EXPECT_EQ(lines[row_line(4) - 1].substr(0, 3), " 4 ");
}

// Writing a level out and reading it back gives the same squares, both from a source and
// from a built map whose one-way boundaries have to be found again.
TEST(LevelSource, WritingAndReadingBackKeepsEverySquare) {
  for (int n = 1; n <= kLevelCount; ++n) {
    LevelSource level = read_level_source(shipped_source(n));
    LevelSource again = parse_level_source(format_level_source(level), "again.txt");
    EXPECT_EQ(again.map.bytes(), level.map.bytes()) << "level " << n;
    EXPECT_EQ(again.name, level.name);
    EXPECT_EQ(again.file_name, level.file_name);
    EXPECT_EQ(again.monster_low, level.monster_low);
    EXPECT_EQ(again.monster_high, level.monster_high);

    LevelRecord record{level.file_name, level.monster_low, level.monster_high};
    // Only the square bytes and the directory record are passed on, not the one-way flags, so
    // these have to be worked out again from faces that differ.
    LevelSource built = level_from_map(level.map, "built", n, &record);
    LevelSource from_built = parse_level_source(format_level_source(built), "built.txt");
    EXPECT_EQ(from_built.map.bytes(), level.map.bytes()) << "level " << n;
    // Equal bytes alone would not show that the flags were found again, so they are compared too.
    EXPECT_EQ(from_built.one_way, level.one_way) << "level " << n;
  }
}

TEST(LevelSource, BuiltBoundariesOfAnyTwoFacesGetMarks) {
  LevelSource level = read_level_source(fixture("base_level1"));
  LevelMap map = level.map;
  // These two faces of one boundary differ, and no arrow stands for a door against an opening, so
  // the writer has to declare a numbered mark for the pair.
  map.set_side(square_offset(4, 1), kEast, side_value::kDoor);
  map.set_side(square_offset(4, 2), kWest, side_value::kOpening);
  map.set_side(square_offset(4, 2), kNorth, side_value::kWall);  // south face open: 'v'
  // Without a directory record the written text must still have a 'file' line, since the parser
  // refuses a source that lacks one.
  std::string text = format_level_source(level_from_map(map, "m", 1, nullptr));
  EXPECT_NE(text.find("oneway 1 door opening\n"), std::string::npos) << text;
  LevelSource back = parse_level_source(text, "m.txt");
  EXPECT_EQ(back.map.bytes(), map.bytes());
}

}  // namespace
}  // namespace vorthane::levels
