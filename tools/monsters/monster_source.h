#pragma once
// The readable monster source (data/monsters/monsters.txt) and its compilation into
// MONSTER.INF and the ten picture files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/monsters/pbm.h"

namespace vorthane::tools {

inline constexpr int kMinimumRecords = 102;  // record 102 is the fixed encounter's guardian
inline constexpr int kMaximumRecords = 255;  // the level directory holds record numbers in bytes
inline constexpr int kPictureFiles = 10;
inline constexpr int kLastPicturePosition = 32767;

struct SourceMonster {
  int line = 0;  // where the record stands in the source
  int number = 0;
  std::string name;
  std::string picture;  // a file of the picture folder, without ".pbm"
  int level = 0;
  int max_count = 0;
  int primary_attack = 0;
  int secondary_attack = 0;
  int skill = 0;
  int resistance = 0;
  int defence = 0;
  int power = 0;
  double experience = 0;
};

// Parses the source text; `path` names it in messages ("path:line: what is wrong").
std::vector<SourceMonster> parse_monster_source(const std::string& text, const std::string& path);

// The run-length code of one picture: rows 0, 2, ..., 124 and then 1, 3, ..., 125, each
// row's 29 bytes as pixel bytes, a 0 byte and a count standing for a run of blank bytes
// (never beyond the row's end).
std::vector<uint8_t> encode_picture(const Bitmap& picture);

struct CompiledCatalogue {
  std::vector<uint8_t> catalogue;                                 // MONSTER.INF
  std::array<std::vector<uint8_t>, kPictureFiles> picture_files;  // MONSTER0.EXE ..
};

// Reads every record's picture from `picture_dir` and lays out the files. Records are
// shared among the ten picture files in record order, about a tenth in each.
CompiledCatalogue compile_catalogue(const std::vector<SourceMonster>& monsters,
                                    const std::string& source_path, const std::string& picture_dir);

}  // namespace vorthane::tools
