/*
 * Converts one level map between the text form that people edit and the LevelMap used in memory,
 * and also loads levels from the built data. Parser reads header lines and then a grid in which
 * squares and the boundaries between them alternate; Writer produces the same layout, so its
 * output can be parsed again. Each boundary carries two faces, one for the square on either side,
 * and a boundary is one-way when they differ. Both classes share the token tables and the position
 * helpers, so a change to the layout has to suit reading and writing alike. Problems with the
 * input surface as a SourceError holding a Finding, which format_finding turns into one line of
 * text.
 */
#include "tools/levels/level_source.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/record_file.h"

namespace vorthane::levels {

namespace {

// One spelling of a square's content. The table is searched by text when reading and by value when
// writing, and a spelling can have at most three characters because a cell is three wide.
struct Token {
  const char* text;
  uint8_t value;
};

// The map's spelling of every content value that has a name; other values are written as
// their number.
constexpr Token kContentTokens[] = {
    {"###", content_value::kSolidRock},
    {":::", content_value::kDark},
    {"$", content_value::kSmallTreasure},
    {"$$", content_value::kMediumTreasure},
    {"$$$", content_value::kLargeTreasure},
    {"EL", content_value::kElevator},
    {"L", content_value::kLair},
    {"a", content_value::kArrowTrap},
    {"s", content_value::kSpikeTrap},
    {"p", content_value::kPit},
    {"T", content_value::kTeleporter},
    {"i14", 14},
    {"i15", 15},
    {"i16", 16},
    {"i17", 17},
    {"i18", 18},
    {"i19", 19},
    {"i20", 20},
    {"up", content_value::kStairsUp},
    {"dn", content_value::kStairsDown},
    {"G", content_value::kFixedEncounter},
    {"X", content_value::kExit},
};

// Indexed by side value, so the order must match the side_value constants from 0 to kHighest. Both
// the 'oneway' header line and the written output use these words.
constexpr const char* kSideNames[] = {"open", "wall", "door", "secret", "opening"};

// Strips blanks and tabs only. A string with nothing else in it gives an empty result, which
// callers treat as a blank line or an empty square.
std::string trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t");
  return s.substr(begin, end - begin + 1);
}

// Accepts plain decimal digits, so signs and inner blanks are refused. The limit of four
// characters keeps the number at 9999 or less, which std::stoi can't overflow. Note that value is
// already overwritten when the range check returns false.
bool parse_int(const std::string& text, int low, int high, int& value) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  value = std::stoi(text);
  return value >= low && value <= high;
}

std::vector<std::string> split_words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool is_rock(const LevelMap& map, int row, int column) {
  return map.content(square_offset(row, column)) == content_value::kSolidRock;
}

// Post and boundary positions in a grid line.
constexpr int post_position(int j) {
  // Every column takes four characters: one for the post or vertical boundary, three for the cell.
  // With the three-character row label, post 2 is at index 11, cell 2 covers 12 to 14 and post 3
  // is at 15.
  return kRowLabelWidth + 4 * j;
}
constexpr int cell_position(int c) {
  return kRowLabelWidth + 4 * c + 1;
}

// Right-aligns the number in two characters and adds a blank, so row 7 gives " 7 " and row 24
// gives "24 ". The reader compares these three characters exactly.
std::string row_label(int row) {
  std::string label = std::to_string(row);
  if (label.size() < 2) label.insert(0, 1, ' ');
  return label + " ";
}

// Column 0 contributes a blank where the first post would be, so the line begins with four blanks.
// That is how read_map tells a ruler from a boundary line, whose fourth character is a post.
std::string ruler() {
  std::string line(kRowLabelWidth, ' ');
  for (int c = 0; c < kMapColumns; ++c) {
    std::string number = std::to_string(c);
    if (number.size() < 2) number.insert(0, 1, ' ');
    line += " " + number + " ";
  }
  line.pop_back();
  return line;
}

// Reads one level and stops at the first error by throwing. Line indices are 0-based inside the
// class and become 1-based when stored or reported, which leaves 0 free to mean "not seen".
class Parser {
 public:
  Parser(const std::string& text, const std::string& path) : path_(path) {
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
      // Drops the carriage return of a CRLF line ending, which would otherwise count as a
      // character of the grid line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
    level_.path = path;
  }

  // Header lines are consumed until one opens the map, and i then already points at the line after
  // it. The result is moved out of the parser, so a Parser can run only once.
  LevelSource run() {
    size_t i = 0;
    bool in_map = false;
    for (; i < lines_.size() && !in_map; ++i) in_map = header_line(i);
    if (!in_map) fail(static_cast<int>(lines_.size()), -1, -1, "the level has no 'map' line");
    read_map(i);
    return std::move(level_);
  }

 private:
  // Row and column are -1 where the error belongs to no square. The level number is whatever has
  // been read so far, so it is only useful after the 'level' line.
  [[noreturn]] void fail(int line, int row, int column, const std::string& text) {
    throw SourceError(Finding{path_, line, level_.number, row, column, "format", text});
  }

  // One header line (1-based line number i + 1); true when it opens the map.
  bool header_line(size_t i) {
    int line = static_cast<int>(i) + 1;
    std::string text = trim(lines_[i]);
    if (text.empty() || text[0] == ';') return false;
    size_t blank = text.find_first_of(" \t");
    std::string keyword = text.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : trim(text.substr(blank));
    std::vector<std::string> words = split_words(rest);
    // The required lines are checked here because 'map' ends the header. The 'name' line is
    // optional. One-way marks must also be declared before this point, since the grid looks them
    // up as it is read.
    if (keyword == "map") {
      if (!rest.empty()) fail(line, -1, -1, "nothing may follow 'map' on its line");
      if (level_.number_line == 0) fail(line, -1, -1, "the 'level' line is missing");
      if (level_.file_line == 0) fail(line, -1, -1, "the 'file' line is missing");
      if (level_.monsters_line == 0) fail(line, -1, -1, "the 'monsters' line is missing");
      return true;
    }
    if (keyword == "level") {
      once(level_.number_line, line, keyword);
      if (words.size() != 1 || !parse_int(words[0], 1, kLevelCount, level_.number)) {
        fail(line, -1, -1, "'level' needs a level number from 1 to 15");
      }
    } else if (keyword == "name") {
      once(name_line_, line, keyword);
      level_.name = rest;
    } else if (keyword == "file") {
      once(level_.file_line, line, keyword);
      file_name(line, words);
    } else if (keyword == "monsters") {
      once(level_.monsters_line, line, keyword);
      if (words.size() != 2 || !parse_int(words[0], 0, 255, level_.monster_low) ||
          !parse_int(words[1], 0, 255, level_.monster_high)) {
        fail(line, -1, -1, "'monsters' needs the lowest and highest monster record, 0 to 255");
      }
    } else if (keyword == "oneway") {
      one_way_mark(line, words);
    } else {
      fail(line, -1, -1, "unknown line '" + keyword + "'");
    }
    return false;
  }

  // Records the line on which a keyword first appeared and refuses a repeat. The stored number
  // doubles as the "present" flag that the 'map' line tests.
  void once(int& seen, int line, const std::string& keyword) {
    if (seen != 0) {
      fail(line, -1, -1,
           "a second '" + keyword + "' line (the first is line " + std::to_string(seen) + ")");
    }
    seen = line;
  }

  void file_name(int line, const std::vector<std::string>& words) {
    if (words.size() != 1) fail(line, -1, -1, "'file' needs one file name without blanks");
    const std::string& name = words[0];
    if (name.size() > static_cast<size_t>(kLevelFileNameWidth)) {
      fail(line, -1, -1, "the file name '" + name + "' is longer than 10 characters");
    }
    // The FatalError is turned into a format finding so that the message carries the line number
    // in the source.
    try {
      check_plain_file_name(name);
    } catch (const FatalError&) {
      fail(line, -1, -1, "'" + name + "' is not a plain file name");
    }
    level_.file_name = name;
  }

  // The first side is stored on the square to the south or west, the second on the one to the
  // north or east. With "oneway 1 wall door" on a horizontal boundary, the lower square gets a
  // wall on its north side and the upper one a door on its south side.
  void one_way_mark(int line, const std::vector<std::string>& words) {
    if (words.size() != 3 || words[0].size() != 1 || words[0][0] < '1' || words[0][0] > '9') {
      fail(line, -1, -1,
           "'oneway' needs a digit 1-9 and two sides: what the square to the south or west "
           "sees, then what the square to the north or east sees");
    }
    Faces faces;
    if (!side_by_name(words[1], faces.first) || !side_by_name(words[2], faces.second)) {
      fail(line, -1, -1, "a side is one of open, wall, door, secret, opening");
    }
    // Equal faces would not be one-way, and such a boundary already has its own symbol.
    if (faces.first == faces.second) {
      fail(line, -1, -1, "one-way mark " + words[0] + " has the same side both ways");
    }
    // emplace leaves an existing entry untouched and returns false, so a repeated digit is
    // detected without a separate lookup.
    if (!level_.marks.emplace(words[0][0], faces).second) {
      fail(line, -1, -1, "one-way mark " + words[0] + " is declared twice");
    }
  }

  static bool side_by_name(const std::string& name, uint8_t& value) {
    for (uint8_t v = 0; v <= side_value::kHighest; ++v) {
      if (name == kSideNames[v]) {
        value = v;
        return true;
      }
    }
    return false;
  }

  // Reads the grid from line index `first` to the 'end' line.
  void read_map(size_t first) {
    // Only indices are kept, so that later errors can still name the real source line even though
    // comments, blank lines and rulers were skipped.
    std::vector<size_t> grid;  // indices of the grid lines
    size_t i = first;
    for (; i < lines_.size(); ++i) {
      const std::string& text = lines_[i];
      std::string trimmed = trim(text);
      if (trimmed == "end") break;
      if (trimmed.empty() || trimmed[0] == ';') continue;
      // Column rulers: nothing in the row label or the first post.
      if (text.size() > 3 && text.compare(0, 4, "    ") == 0) continue;
      if (grid.size() == static_cast<size_t>(kGridLines)) {
        fail(static_cast<int>(i) + 1, -1, -1,
             "the map has more than 51 lines of squares and boundaries");
      }
      grid.push_back(i);
    }
    if (i == lines_.size()) fail(static_cast<int>(i), -1, -1, "the map has no 'end' line");
    if (grid.size() != static_cast<size_t>(kGridLines)) {
      fail(static_cast<int>(i) + 1, -1, -1,
           "the map has " + std::to_string(grid.size()) +
               " lines of squares and boundaries; it needs 51 (25 rows and 26 boundaries)");
    }
    for (size_t j = i + 1; j < lines_.size(); ++j) {
      std::string trimmed = trim(lines_[j]);
      if (!trimmed.empty() && trimmed[0] != ';') {
        fail(static_cast<int>(j) + 1, -1, -1, "nothing but comments may follow 'end'");
      }
    }
    // Contents first: '#' boundaries are checked against the squares on both sides.
    for (int g = 1; g < kGridLines; g += 2) row_contents(grid[static_cast<size_t>(g)], 24 - g / 2);
    // The grid runs from north to south while rows count from the south. Even g are boundaries: g
    // = 0 is k = 25, the north edge, and g = 50 is k = 0. Odd g are squares: g = 1 is row 24 and g
    // = 49 is row 0.
    for (int g = 0; g < kGridLines; ++g) {
      size_t index = grid[static_cast<size_t>(g)];
      if (g % 2 == 0) {
        horizontal_boundaries(index, kMapRows - g / 2);
      } else {
        vertical_boundaries(index, kMapRows - 1 - g / 2);
      }
    }
  }

  // Gives every grid line the same width, so the callers can index any post or cell without
  // checking the length. Trailing blanks are removed before the length test and therefore never
  // make a line too long.
  std::string padded(size_t index, int row) {
    std::string text = lines_[index];
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    // Positions are counted in characters, so a tab would shift every cell after it.
    if (text.find('\t') != std::string::npos) {
      fail(static_cast<int>(index) + 1, row, -1, "tabs are not allowed in the map");
    }
    if (text.size() > static_cast<size_t>(kGridWidth)) {
      fail(static_cast<int>(index) + 1, row, -1,
           "the line is " + std::to_string(text.size()) + " characters long; at most 104 fit");
    }
    text.resize(static_cast<size_t>(kGridWidth), ' ');
    return text;
  }

  // Checks the label against the row expected from the line's place in the grid, which catches a
  // missing or swapped row early. The characters between cells are left to vertical_boundaries.
  void row_contents(size_t index, int row) {
    int line = static_cast<int>(index) + 1;
    std::string text = padded(index, row);
    level_.row_line[static_cast<size_t>(row)] = line;
    if (text.compare(0, 3, row_label(row)) != 0) {
      fail(line, row, -1, "expected the row of squares labelled " + std::to_string(row));
    }
    for (int c = 0; c < kMapColumns; ++c) {
      std::string token = trim(text.substr(static_cast<size_t>(cell_position(c)), 3));
      uint8_t value = 0;
      if (!content_by_token(token, value)) {
        fail(line, row, c,
             "unknown square content '" + token + "' (character " +
                 std::to_string(cell_position(c) + 1) + ")");
      }
      level_.map.set_content(square_offset(row, c), value);
    }
  }

  // Named tokens are tried before numbers, and a value that has a name may still be written as its
  // number: "i14" and "14" both give 14. An all-blank cell is an empty square.
  static bool content_by_token(const std::string& token, uint8_t& value) {
    if (token.empty()) {
      value = content_value::kEmpty;
      return true;
    }
    for (const Token& t : kContentTokens) {
      if (token == t.text) {
        value = t.value;
        return true;
      }
    }
    int number = 0;
    if (token.size() <= 3 && parse_int(token, 0, 255, number)) {
      value = static_cast<uint8_t>(number);
      return true;
    }
    return false;
  }

  // One boundary character. `vertical` for the boundaries between columns.
  bool boundary(char c, bool vertical, Faces& faces, bool& one_way) {
    // Faces are ordered south then north, or west then east. Ordinary symbols set both alike;
    // arrows and declared marks set one_way. An arrow of the wrong orientation, such as '^'
    // between columns, falls through and is rejected, because marks can only be digits.
    one_way = false;
    switch (c) {
      case ' ':
        faces = {side_value::kOpen, side_value::kOpen};
        return true;
      case 'D':
        faces = {side_value::kDoor, side_value::kDoor};
        return true;
      case 'S':
        faces = {side_value::kSecretDoor, side_value::kSecretDoor};
        return true;
      case 'o':
        faces = {side_value::kOpening, side_value::kOpening};
        return true;
      case '#':
        faces = {side_value::kWall, side_value::kWall};
        return true;
      default:
        break;
    }
    if (c == (vertical ? '|' : '-')) {
      faces = {side_value::kWall, side_value::kWall};
      return true;
    }
    // Arrows point the way the passage lets the party through.
    if (c == (vertical ? '>' : '^')) {
      // For '>' the western square sees an open side and the eastern one a wall, so the party can
      // go east but not back. '^' does the same from south to north.
      faces = {side_value::kOpen, side_value::kWall};
      one_way = true;
      return true;
    }
    if (c == (vertical ? '<' : 'v')) {
      faces = {side_value::kWall, side_value::kOpen};
      one_way = true;
      return true;
    }
    auto mark = level_.marks.find(c);
    if (mark != level_.marks.end()) {
      faces = mark->second;
      one_way = true;
      return true;
    }
    return false;
  }

  // A digit gets its own wording because it is a correct symbol that merely lacks a 'oneway' line.
  [[noreturn]] void bad_boundary(int line, int row, int column, char c, int index, bool vertical) {
    std::string what = std::isdigit(static_cast<unsigned char>(c))
                           ? "one-way mark '" + std::string(1, c) + "' is not declared"
                           : "unknown boundary '" + std::string(1, c) + "'";
    fail(line, row, column,
         what + " (character " + std::to_string(index + 1) + ", " +
             (vertical ? "use | D S o < > # or a mark" : "use - D S o ^ v # or a mark") + ")");
  }

  // The boundary line south of row k (k = 25: the north edge).
  void horizontal_boundaries(size_t index, int k) {
    int line = static_cast<int>(index) + 1;
    int south = k - 1;  // the row of squares below the line, -1 at the south edge
    // There is no row 25, so errors on the north edge are reported against row 24.
    int row_for_messages = k < kMapRows ? k : k - 1;
    std::string text = padded(index, row_for_messages);
    level_.boundary_line[static_cast<size_t>(k)] = line;
    if (text.compare(0, 3, "   ") != 0) {
      fail(line, row_for_messages, -1,
           "expected a boundary line (blank label, '+' posts) between rows " +
               std::to_string(south) + " and " + std::to_string(k));
    }
    for (int j = 0; j <= kMapColumns; ++j) {
      char post = text[static_cast<size_t>(post_position(j))];
      if (post != '+' && post != '#') {
        // There is one more post than there are columns, so the last post is reported against the
        // last column.
        fail(line, row_for_messages, std::min(j, kMapColumns - 1),
             "expected a post '+' at character " + std::to_string(post_position(j) + 1));
      }
    }
    for (int c = 0; c < kMapColumns; ++c) {
      int at = cell_position(c);
      std::string segment = text.substr(static_cast<size_t>(at), 3);
      char middle = segment[1];
      Faces faces;
      bool one_way = false;
      if (segment == "###") {
        faces = {side_value::kWall, side_value::kWall};
      } else {
        // The two flanks must match. A '-' or blank middle needs the same character on both sides,
        // while a letter, arrow or digit accepts either pair, so ' D ' reads like '-D-'. A lone
        // '#' is refused because only the full '###' stands for rock.
        bool flanks_ok =
            (segment[0] == ' ' || segment[0] == '-') && (segment[2] == ' ' || segment[2] == '-');
        if (segment[0] != segment[2]) flanks_ok = false;
        if (middle == '-' && segment[0] != '-') flanks_ok = false;
        if (middle == ' ' && segment[0] != ' ') flanks_ok = false;
        if (middle == '#') flanks_ok = false;
        if (!flanks_ok) {
          fail(line, row_for_messages, c,
               "the boundary '" + segment + "' at character " + std::to_string(at + 1) +
                   " is not one of '   ' '---' '-D-' '-S-' ' o ' ' ^ ' ' v ' '###' or a mark");
        }
        if (!boundary(middle, false, faces, one_way)) {
          bad_boundary(line, row_for_messages, c, middle, at + 1, false);
        }
      }
      bool edge = k == 0 || k == kMapRows;
      if (one_way && edge) {
        fail(line, row_for_messages, c, "a one-way mark cannot stand on the outer edge");
      }
      // '###' sets the same walls as '---' but also claims rock on both sides, so the claim is
      // tested against the contents read earlier. On an outer edge only the single inner square
      // counts.
      if (segment == "###") {
        bool rock = (k == 0 || is_rock(level_.map, k - 1, c)) &&
                    (k == kMapRows || is_rock(level_.map, k, c));
        if (!rock) {
          fail(line, row_for_messages, c,
               "a '###' boundary must lie between squares of solid rock");
        }
      }
      // Each boundary is stored twice, once in the square on either side. At an outer edge one of
      // the squares doesn't exist and its face is dropped, which loses nothing because one-way
      // marks are refused there and both faces are equal.
      if (k > 0) {
        level_.map.set_side(square_offset(k - 1, c), kNorth, faces.first);
        if (one_way) level_.mark_one_way(square_offset(k - 1, c), kNorth);
      }
      if (k < kMapRows) {
        level_.map.set_side(square_offset(k, c), kSouth, faces.second);
        if (one_way) level_.mark_one_way(square_offset(k, c), kSouth);
      }
    }
  }

  // Handles the 26 boundary characters of one row of squares: boundary j lies between columns j -
  // 1 and j. The storage rule is the same as for horizontal boundaries, with east and west in
  // place of north and south.
  void vertical_boundaries(size_t index, int row) {
    int line = static_cast<int>(index) + 1;
    std::string text = padded(index, row);
    for (int j = 0; j <= kMapColumns; ++j) {
      int at = post_position(j);
      char c = text[static_cast<size_t>(at)];
      int column = std::min(j, kMapColumns - 1);
      Faces faces;
      bool one_way = false;
      if (!boundary(c, true, faces, one_way)) bad_boundary(line, row, column, c, at, true);
      bool edge = j == 0 || j == kMapColumns;
      if (one_way && edge) fail(line, row, column, "a one-way mark cannot stand on the outer edge");
      if (c == '#') {
        bool rock = (j == 0 || is_rock(level_.map, row, j - 1)) &&
                    (j == kMapColumns || is_rock(level_.map, row, j));
        if (!rock) fail(line, row, column, "a '#' boundary must lie between squares of solid rock");
      }
      if (j > 0) {
        level_.map.set_side(square_offset(row, j - 1), kEast, faces.first);
        if (one_way) level_.mark_one_way(square_offset(row, j - 1), kEast);
      }
      if (j < kMapColumns) {
        level_.map.set_side(square_offset(row, j), kWest, faces.second);
        if (one_way) level_.mark_one_way(square_offset(row, j), kWest);
      }
    }
  }

  std::string path_;
  std::vector<std::string> lines_;
  LevelSource level_;
  int name_line_ = 0;
};

// Writes the map grid, choosing arrows or marks for the boundaries whose faces differ.
class Writer {
 public:
  // Holds a reference to the level, which must outlive the writer. The marks are copied because
  // new digits may be added while writing, and the caller's level stays unchanged.
  explicit Writer(const LevelSource& level) : level_(level), marks_(level.marks) {}

  std::string run() {
    std::vector<std::string> grid;
    // The grid has to be built before the header is printed, since symbol() decides only then
    // which marks are needed. used_ holds just those, so a declared mark that no boundary uses
    // disappears from the output.
    for (int k = kMapRows; k >= 0; --k) {
      grid.push_back(horizontal(k));
      if (k > 0) grid.push_back(vertical(k - 1));
    }
    std::ostringstream out;
    out << "level " << level_.number << "\n";
    if (!level_.name.empty()) out << "name " << level_.name << "\n";
    out << "file " << level_.file_name << "\n";
    out << "monsters " << level_.monster_low << " " << level_.monster_high << "\n";
    for (const auto& [digit, faces] : used_) {
      out << "oneway " << digit << " " << side_name(faces.first) << " " << side_name(faces.second)
          << "\n";
    }
    out << "map\n" << ruler() << "\n";
    for (std::string& line : grid) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out << line << "\n";
    }
    out << ruler() << "\n"
        << "end\n";
    return out.str();
  }

 private:
  bool rock(int row, int column) const { return is_rock(level_.map, row, column); }

  // The character for a boundary with these faces; arrows are `forward` (faces open, wall)
  // and `back` (wall, open).
  char symbol(Faces faces, char wall, char forward, char back) {
    // Equal faces have a fixed symbol. Otherwise arrows come first, then a declared mark with the
    // same faces, then the lowest free digit. A first {door, wall} boundary takes '1' if it is
    // free and later ones reuse it, while {wall, door} is a different pair and needs another
    // digit.
    if (faces.first == faces.second) {
      switch (faces.first) {
        case side_value::kOpen:
          return ' ';
        case side_value::kWall:
          return wall;
        case side_value::kDoor:
          return 'D';
        case side_value::kSecretDoor:
          return 'S';
        case side_value::kOpening:
          return 'o';
        default:
          break;
      }
    }
    if (faces == Faces{side_value::kOpen, side_value::kWall}) return forward;
    if (faces == Faces{side_value::kWall, side_value::kOpen}) return back;
    for (const auto& [digit, declared] : marks_) {
      if (declared == faces) {
        used_[digit] = faces;
        return digit;
      }
    }
    for (char digit = '1'; digit <= '9'; ++digit) {
      if (marks_.count(digit) == 0) {
        marks_[digit] = faces;
        used_[digit] = faces;
        return digit;
      }
    }
    // Five side values give 20 unequal pairs, and arrows cover two of them. The other 18 can
    // exceed the nine digits.
    throw SourceError(Finding{level_.path, 0, level_.number, -1, -1, "format",
                              "more than 9 kinds of one-way boundary cannot be written"});
  }

  // Must run before symbol(), which has no character for a value above the highest.
  static Faces clamp(Faces faces) {
    // Side values above 4 do not occur in valid data; show them as walls.
    if (faces.first > side_value::kHighest) faces.first = side_value::kWall;
    if (faces.second > side_value::kHighest) faces.second = side_value::kWall;
    return faces;
  }

  std::string horizontal(int k) {
    std::string line(static_cast<size_t>(kGridWidth), ' ');
    for (int j = 0; j <= kMapColumns; ++j) {
      bool inner = k > 0 && k < kMapRows && j > 0 && j < kMapColumns;
      // A post becomes '#' only when all four squares around it are rock. This is for looks: the
      // reader accepts '+' and '#' at any post.
      bool all_rock = inner && rock(k - 1, j - 1) && rock(k - 1, j) && rock(k, j - 1) && rock(k, j);
      line[static_cast<size_t>(post_position(j))] = all_rock ? '#' : '+';
    }
    for (int c = 0; c < kMapColumns; ++c) {
      Faces faces;
      // An edge boundary has only one square, so its side is used for both faces. That guarantees
      // an ordinary symbol and never a one-way mark, which the reader would refuse on the edge.
      if (k == 0) {
        uint8_t s = level_.map.side(square_offset(0, c), kSouth);
        faces = {s, s};
      } else if (k == kMapRows) {
        uint8_t n = level_.map.side(square_offset(kMapRows - 1, c), kNorth);
        faces = {n, n};
      } else {
        faces = {level_.map.side(square_offset(k - 1, c), kNorth),
                 level_.map.side(square_offset(k, c), kSouth)};
      }
      faces = clamp(faces);
      std::string segment;
      bool inner = k > 0 && k < kMapRows;
      if (inner && faces == Faces{side_value::kWall, side_value::kWall} && rock(k - 1, c) &&
          rock(k, c)) {
        segment = "###";
      } else {
        char m = symbol(faces, '-', '^', 'v');
        // Walls and both kinds of door get '-' flanks so that walls look continuous; openings,
        // arrows and marks get blanks. Each form passes the flank test in the parser.
        bool solid = m == '-' || m == 'D' || m == 'S';
        segment = solid ? std::string{'-', m, '-'} : std::string{' ', m, ' '};
      }
      line.replace(static_cast<size_t>(cell_position(c)), 3, segment);
    }
    return line;
  }

  // The boundaries are placed first and the cells are then written between them, so neither
  // overwrites the other.
  std::string vertical(int row) {
    std::string line(static_cast<size_t>(kGridWidth), ' ');
    line.replace(0, 3, row_label(row));
    for (int j = 0; j <= kMapColumns; ++j) {
      Faces faces;
      if (j == 0) {
        uint8_t w = level_.map.side(square_offset(row, 0), kWest);
        faces = {w, w};
      } else if (j == kMapColumns) {
        uint8_t e = level_.map.side(square_offset(row, kMapColumns - 1), kEast);
        faces = {e, e};
      } else {
        faces = {level_.map.side(square_offset(row, j - 1), kEast),
                 level_.map.side(square_offset(row, j), kWest)};
      }
      faces = clamp(faces);
      bool inner = j > 0 && j < kMapColumns;
      char c = (inner && faces == Faces{side_value::kWall, side_value::kWall} && rock(row, j - 1) &&
                rock(row, j))
                   ? '#'
                   : symbol(faces, '|', '>', '<');
      line[static_cast<size_t>(post_position(j))] = c;
    }
    for (int c = 0; c < kMapColumns; ++c) {
      // Short tokens are padded to three characters: "a" becomes " a " and "up" becomes " up". The
      // reader trims the cell, so this affects only the look.
      std::string token = content_token(level_.map.content(square_offset(row, c)));
      std::string cell = token.size() == 1   ? " " + token + " "
                         : token.size() == 2 ? " " + token
                                             : token;
      cell.resize(3, ' ');
      line.replace(static_cast<size_t>(cell_position(c)), 3, cell);
    }
    return line;
  }

  const LevelSource& level_;
  std::map<char, Faces> marks_;
  std::map<char, Faces> used_;
};

// Changes the current directory for as long as the object lives and restores it on every way out,
// including exceptions. The current directory belongs to the whole process, so other threads would
// see the change too.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& to)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~WorkingDirectory() {
    // The error_code overload is used because an exception thrown from a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace

// Lines and levels count from 1, so 0 means unknown, whereas rows and columns count from 0 and use
// -1. A full result looks like "a.txt:12: level 3, row 4, column 7: format: ...".
std::string format_finding(const Finding& f) {
  std::ostringstream out;
  out << f.file;
  if (f.line > 0) out << ":" << f.line;
  out << ": ";
  if (f.level > 0) {
    out << "level " << f.level;
    if (f.row >= 0) out << ", row " << f.row;
    if (f.column >= 0) out << ", column " << f.column;
    out << ": ";
  } else if (f.row >= 0) {
    out << "row " << f.row;
    if (f.column >= 0) out << ", column " << f.column;
    out << ": ";
  }
  out << f.rule << ": " << f.text;
  return out.str();
}

// Horizontal boundaries have lines of their own: the north side of row 4 is boundary 5 and its
// south side boundary 4. East and west sides stand on the row's own line. A row outside the map
// gives 0, which format_finding leaves out.
int LevelSource::line_of_side(int row, int d) const {
  if (row < 0 || row >= kMapRows) return 0;
  switch (d) {
    case kNorth:
      return boundary_line[static_cast<size_t>(row + 1)];
    case kSouth:
      return boundary_line[static_cast<size_t>(row)];
    default:
      return row_line[static_cast<size_t>(row)];
  }
}

LevelSource read_level_source(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw SourceError(Finding{path, 0, 0, -1, -1, "file",
                              std::string("cannot be read: ") + std::strerror(errno)});
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse_level_source(text.str(), path);
}

LevelSource parse_level_source(const std::string& text, const std::string& path) {
  return Parser(text, path).run();
}

std::string format_level_source(const LevelSource& level) {
  return Writer(level).run();
}

// The inverse of the parser's token lookup. A value without a name is written as a number, such as
// "200", which still fits a cell.
std::string content_token(uint8_t content) {
  if (content == content_value::kEmpty) return "";
  for (const Token& t : kContentTokens) {
    if (t.value == content) return t.text;
  }
  return std::to_string(content);
}

const char* side_name(uint8_t side) {
  return side <= side_value::kHighest ? kSideNames[side] : "wall";
}

// Builds a source from map data that has no text. Line numbers are not filled in, and without a
// record the file name comes from the path and the monster range keeps its defaults.
LevelSource level_from_map(const LevelMap& map, const std::string& path, int number,
                           const LevelRecord* record) {
  LevelSource level;
  level.path = path;
  level.number = number;
  level.map = map;
  if (record != nullptr) {
    level.file_name = record->file_name;
    level.monster_low = record->monster_low;
    level.monster_high = record->monster_high;
  } else {
    level.file_name = std::filesystem::path(path).filename().string();
  }
  // Every boundary whose two copies differ is one-way in the built data.
  for (int row = 0; row < kMapRows; ++row) {
    for (int c = 0; c < kMapColumns; ++c) {
      int here = square_offset(row, c);
      // Each inner boundary is visited once, from its southern or western square. The bounds test
      // comes first so that neighbour() is not asked for a square beyond the edge. Both squares
      // are marked, as the parser does.
      if (row + 1 < kMapRows &&
          map.side(here, kNorth) != map.side(neighbour(here, kNorth), kSouth)) {
        level.mark_one_way(here, kNorth);
        level.mark_one_way(neighbour(here, kNorth), kSouth);
      }
      if (c + 1 < kMapColumns && map.side(here, kEast) != map.side(neighbour(here, kEast), kWest)) {
        level.mark_one_way(here, kEast);
        level.mark_one_way(neighbour(here, kEast), kWest);
      }
    }
  }
  return level;
}

// Picks the loader from the input: the level directory by its file name, a block image by its
// first byte, and anything else as source text. An empty file therefore goes to the parser, which
// reports the missing 'map' line. The number selects a level only in the first case.
LevelSource read_any_level(const std::string& path, int number) {
  namespace fs = std::filesystem;
  auto fatal = [&](const std::string& message) {
    return SourceError(Finding{path, 0, number, -1, -1, "load", message});
  };
  if (fs::path(path).filename() == kLevelDirectoryName) {
    if (number < 1 || number > kLevelCount) throw fatal("name a level from 1 to 15 with --level");
    // Checked before the directory changes, because the path may be relative to the caller's
    // current directory.
    if (!fs::exists(path)) throw fatal(kFileNotFound);
    fs::path folder = fs::path(path).parent_path();
    try {
      // The directory and the level it names are opened by bare name, so the current directory
      // must be their folder meanwhile. A path without a folder part means the current one.
      WorkingDirectory here(folder.empty() ? fs::path(".") : folder);
      RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
      LevelMap map;
      LevelRecord record = load_level_map(directory, number, map);
      return level_from_map(map, (folder / record.file_name).string(), number, &record);
    } catch (const FatalError& e) {
      throw fatal(e.what());
    }
  }
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(path, bytes)) throw fatal(kFileNotFound);
  if (!bytes.empty() && bytes[0] == 0xFD) {
    try {
      LevelMap map;
      map.assign(parse_block_image(bytes));
      return level_from_map(map, path, number, nullptr);
    } catch (const FatalError& e) {
      throw fatal(e.what());
    }
  }
  return parse_level_source(std::string(bytes.begin(), bytes.end()), path);
}

}  // namespace vorthane::levels
