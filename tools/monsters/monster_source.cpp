/*
 * Turns the monster table and its pictures into the bytes of the catalogue and the picture files,
 * all in memory. parse_monster_source checks each line through a LineParser and stops at the first
 * fault with a ToolError naming the line. compile_catalogue takes the parsed list, encodes each
 * picture and writes its file and position into the monster's record. It relies on what parsing
 * has established: numbers running 1, 2, 3 without gaps, and values that fit their single bytes.
 */
#include "tools/monsters/monster_source.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "combat/monster_catalogue.h"
#include "console/mbf.h"
#include "tools/monsters/tool_error.h"

namespace vorthane::tools {

namespace {

// The order here is the order of cells in a source line. parse_monster_source addresses cells by
// plain index, so moving a column means changing the indexes there as well.
constexpr int kColumns = 11;
const char* const kColumnNames[kColumns] = {"no",      "name",    "picture",   "level",
                                            "group",   "attacks", "skill",     "resist",
                                            "defence", "power",   "experience"};

// Dropping \r as well lets sources with Windows line ends parse the same way.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> split_columns(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '|')) out.push_back(trim(cell));
  // getline gives no cell after a final separator, so "a|b|" would count as two columns; this adds
  // the empty third one.
  if (!line.empty() && line.back() == '|') out.push_back("");
  return out;
}

// Keeps references to the path and the cells, so it must not outlive the loop pass that owns them.
// cell() does not check its index: the column count has to be verified before any cell is read,
// while fail() works earlier because it needs only the path and line.
class LineParser {
 public:
  LineParser(const std::string& path, int line, const std::vector<std::string>& cells)
      : path_(path), line_(line), cells_(cells) {}

  [[noreturn]] void fail(const std::string& what) const { throw ToolError(path_, line_, what); }

  const std::string& cell(int column) const { return cells_[static_cast<size_t>(column)]; }

  // Accepts digits only, so a sign, a decimal point or an empty cell is refused before conversion.
  // The limit of nine digits keeps the value at or below 999999999, which fits even a 32-bit long,
  // so stol cannot overflow. Leading zeros count towards the nine.
  long whole(int column, long low, long high) const {
    const std::string& text = cell(column);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 9) {
      fail(std::string(kColumnNames[column]) + " \"" + text + "\" is not a whole number");
    }
    long value = std::stol(text);
    if (value < low || value > high) {
      fail(std::string(kColumnNames[column]) + " " + text + " is outside " + std::to_string(low) +
           " to " + std::to_string(high));
    }
    return value;
  }

  int byte(int column) const { return static_cast<int>(whole(column, 0, 255)); }

 private:
  const std::string& path_;
  int line_;
  const std::vector<std::string>& cells_;
};

// Returns 0 for an unknown word and leaves the error to the caller, so no kind in the table may
// itself have the value 0.
int attack_kind(const std::string& word) {
  static const std::map<std::string, int> kinds = {{"bite", kBites},
                                                   {"claw", kClaws},
                                                   {"swing", kSwings},
                                                   {"lunge", kLunges},
                                                   {"spell", kCastsSpell}};
  auto it = kinds.find(word);
  return it == kinds.end() ? 0 : it->second;
}

// Expects a name already trimmed by split_columns, so blanks can only stand inside it. The widths
// in the messages are written out and must follow kMonsterNameWidth if that changes.
void check_name(const LineParser& p, const std::string& name) {
  if (name.empty()) p.fail("the name is empty");
  if (name.size() > static_cast<size_t>(kMonsterNameWidth)) {
    p.fail("the name \"" + name + "\" is longer than 12 characters");
  }
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '\'')) {
      p.fail("the name \"" + name + "\" may hold only capitals, digits, blanks, - and '");
    }
  }
  // The game cuts a name at its first two blanks in a row.
  if (name.find("  ") != std::string::npos) {
    p.fail("the name \"" + name + "\" has two blanks in a row");
  }
  // An 11-character name keeps its one padding blank in the group's name ("RATTLESNAKE (S)").
  if (name.size() == static_cast<size_t>(kMonsterNameWidth) - 1) {
    p.fail("the name \"" + name +
           "\" has 11 characters: the game would show it with a blank "
           "before \"(S)\"; use 10 or fewer, or 12");
  }
}

// The name becomes part of a file path in compile_catalogue. Without dots or slashes it cannot
// lead out of the picture folder or bring its own extension.
void check_picture_name(const LineParser& p, const std::string& picture) {
  if (picture.empty() ||
      picture.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos) {
    p.fail("the picture \"" + picture +
           "\" must be a plain name of lower-case letters, digits and -");
  }
}

}  // namespace

std::vector<SourceMonster> parse_monster_source(const std::string& text, const std::string& path) {
  std::vector<SourceMonster> monsters;
  std::map<std::string, int> picture_lines;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    // Without a # find returns npos and substr keeps the whole line. Comment and blank lines still
    // advance the line counter, so messages match the file.
    std::string content = trim(raw.substr(0, raw.find('#')));
    if (content.empty()) continue;
    std::vector<std::string> cells = split_columns(content);
    LineParser p(path, line, cells);
    if (cells.size() != static_cast<size_t>(kColumns)) {
      p.fail("expected 11 columns separated by |, found " + std::to_string(cells.size()));
    }
    SourceMonster m;
    m.line = line;
    m.number = static_cast<int>(p.whole(0, 1, kMaximumRecords));
    // After two records only number 3 is accepted. compile_catalogue depends on this when it
    // shares out the picture files, and the position of a record in the catalogue follows from it.
    if (m.number != static_cast<int>(monsters.size()) + 1) {
      p.fail("record " + std::to_string(m.number) + " where record " +
             std::to_string(monsters.size() + 1) + " comes next");
    }
    m.name = cells[1];
    check_name(p, m.name);
    m.picture = cells[2];
    check_picture_name(p, m.picture);
    // emplace leaves an existing entry alone, so on a duplicate seen->second is the line that used
    // the picture first.
    auto [seen, fresh] = picture_lines.emplace(m.picture, line);
    if (!fresh) {
      p.fail("the picture " + m.picture + " is already used on line " +
             std::to_string(seen->second));
    }
    m.level = p.byte(3);
    m.max_count = static_cast<int>(p.whole(4, 1, kMaxGroupSize));
    const std::string& attacks = cells[5];
    size_t slash = attacks.find('/');
    if (slash == std::string::npos) p.fail("attacks must read primary/secondary, as bite/claw");
    // Only the first slash splits the cell: "bite/claw/swing" leaves "claw/swing" as the second
    // word, which is unknown and refused below.
    m.primary_attack = attack_kind(trim(attacks.substr(0, slash)));
    m.secondary_attack = attack_kind(trim(attacks.substr(slash + 1)));
    if (m.primary_attack == 0 || m.secondary_attack == 0) {
      p.fail("unknown attack in \"" + attacks + "\": use bite, claw, swing, lunge or spell");
    }
    m.skill = p.byte(6);
    m.resistance = p.byte(7);
    m.defence = p.byte(8);
    m.power = p.byte(9);
    // Whole numbers up to 2^24 are exact in the single precision the game computes in.
    m.experience = static_cast<double>(p.whole(10, 0, 16777216));
    monsters.push_back(m);
  }
  if (monsters.size() < static_cast<size_t>(kMinimumRecords)) {
    throw ToolError(path, line,
                    "the catalogue ends after " + std::to_string(monsters.size()) +
                        " records; it needs at least 102 (102 is the guardian)");
  }
  return monsters;
}

// Reads a fixed 232 x 126 area, so the caller must check the size first. A byte with pixels is
// written as it is and can never be 0, which leaves 0 free to announce a run. A row with only its
// leftmost pixel set becomes 0x80, 0, 28; a blank row becomes 0, 29.
std::vector<uint8_t> encode_picture(const Bitmap& picture) {
  std::vector<uint8_t> out;
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = pass; y < kPictureHeight; y += 2) {
      int j = 0;
      while (j < kPictureRowBytes) {
        uint8_t value = 0;
        for (int i = 0; i < 8; ++i)
          value |= static_cast<uint8_t>(picture.at(8 * j + i, y) << (7 - i));
        if (value != 0) {
          out.push_back(value);
          ++j;
          continue;
        }
        // A run of blank bytes, which ends at the latest with the row.
        int run = 0;
        // The byte at j is already known to be blank, so run ends at 1 or more and the outer loop
        // always advances. At most 29 bytes fit in a row, so the count fits in one byte.
        while (j + run < kPictureRowBytes) {
          bool blank = true;
          for (int i = 0; i < 8; ++i) blank = blank && picture.at(8 * (j + run) + i, y) == 0;
          if (!blank) break;
          ++run;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(run));
        j += run;
      }
    }
  }
  return out;
}

CompiledCatalogue compile_catalogue(const std::vector<SourceMonster>& monsters,
                                    const std::string& source_path,
                                    const std::string& picture_dir) {
  namespace f = monster_field;
  CompiledCatalogue out;
  const size_t count = monsters.size();
  for (const SourceMonster& m : monsters) {
    std::string picture_path = picture_dir + "/" + m.picture + ".pbm";
    Bitmap picture;
    try {
      picture = read_pbm(picture_path);
    } catch (const ToolError& e) {
      // Rethrown with the record's line, so the message points to the source entry that asked for
      // the picture.
      throw ToolError(source_path, m.line, e.what());
    }
    if (picture.width != kPictureWidth || picture.height != kPictureHeight) {
      throw ToolError(source_path, m.line,
                      picture_path + " is " + std::to_string(picture.width) + " x " +
                          std::to_string(picture.height) +
                          " pixels; a monster picture is 232 x 126");
    }
    // Multiplying before dividing spreads the records evenly: with 102 records, numbers 1 to 11
    // give file 0, number 12 gives 110 / 102 = 1 and number 102 gives 1010 / 102 = 9. Since no
    // number exceeds count, the result stays below kPictureFiles.
    const int file = static_cast<int>(static_cast<size_t>(m.number - 1) * kPictureFiles / count);
    std::vector<uint8_t>& stream = out.picture_files[static_cast<size_t>(file)];
    // Positions count from 1, so the first picture of a file starts at 1. This must be taken
    // before the code is appended.
    const size_t start = stream.size() + 1;
    std::vector<uint8_t> code = encode_picture(picture);
    stream.insert(stream.end(), code.begin(), code.end());
    // Checking the end also bounds the start, which therefore fits the record's two bytes.
    if (stream.size() > static_cast<size_t>(kLastPicturePosition)) {
      throw ToolError(source_path, m.line,
                      "the picture ends at byte " + std::to_string(stream.size()) + " of MONSTER" +
                          std::to_string(file) + ".EXE, beyond position 32767");
    }

    std::vector<uint8_t> record(kMonsterRecordLength, 0);
    for (int i = 0; i < kMonsterNameWidth; ++i) {
      record[static_cast<size_t>(f::kName + i)] =
          i < static_cast<int>(m.name.size()) ? static_cast<uint8_t>(m.name[static_cast<size_t>(i)])
                                              : ' ';
    }
    // Low byte first: a start of 300 is stored as 44, 1.
    record[f::kPictureStart] = static_cast<uint8_t>(start & 0xFF);
    record[f::kPictureStart + 1] = static_cast<uint8_t>(start >> 8);
    record[f::kPictureFile] = static_cast<uint8_t>(file);
    auto experience = mbf_double(m.experience);
    std::copy(experience.begin(), experience.end(), record.begin() + f::kExperience);
    record[f::kLevel] = static_cast<uint8_t>(m.level);
    record[f::kMaxCount] = static_cast<uint8_t>(m.max_count);
    record[f::kPrimaryAttack] = static_cast<uint8_t>(m.primary_attack);
    record[f::kSecondaryAttack] = static_cast<uint8_t>(m.secondary_attack);
    record[f::kSkill] = static_cast<uint8_t>(m.skill);
    record[f::kResistance] = static_cast<uint8_t>(m.resistance);
    record[f::kReserved] = 0;
    record[f::kDefence] = static_cast<uint8_t>(m.defence);
    record[f::kPower] = static_cast<uint8_t>(m.power);
    out.catalogue.insert(out.catalogue.end(), record.begin(), record.end());
  }
  // A record file is whole 128-byte blocks, zero behind the last record.
  out.catalogue.resize((out.catalogue.size() + 127) / 128 * 128, 0);
  return out;
}

}  // namespace vorthane::tools
