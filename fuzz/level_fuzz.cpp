// LEVEL.INF and a level file through load_level, the view from every facing and a short walk
// through the exploration loop. Input: the level (1..15), the square offset (two bytes, off
// the squares at times), the facing, the walk as a length-prefixed part (one key per byte),
// LEVEL.INF as a length-prefixed part (the shipped one when empty), then the level file.
#include "console/record_file.h"
#include "dungeon/exploration.h"
#include "dungeon/view.h"
#include "fuzz/fuzz_support.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

namespace {

// Mostly walking and turning, now and then a number, Enter or the special menu.
constexpr char kWalkKeys[] = "FFFFFFKKRRLL12\rS";

std::vector<ScriptStep> walk_keys(std::string_view walk) {
  std::string keys;
  for (char c : walk) keys += kWalkKeys[static_cast<uint8_t>(c) % (sizeof kWalkKeys - 1)];
  return typed(keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fresh_game_files();
  InputReader in(data, size);
  int level = 1 + in.byte() % kLevelCount;
  int offset = in.byte();
  offset = (offset | in.byte() << 8) % (kMapBytes + 2 * kRowBytes);
  int facing = 1 + in.byte() % 4;
  std::string_view walk = in.part();
  std::string_view directory = in.part();
  std::string_view level_file = in.rest();

  if (directory.empty()) {
    restore_file(kLevelDirectoryName);
  } else {
    write_file(kLevelDirectoryName, directory);
  }
  // The level file takes the name the directory gives the level, when it is one the game
  // would open at all.
  std::string written;
  run_guarded([&] {
    RecordFile records(kLevelDirectoryName, kLevelRecordLength);
    LevelRecord record = read_level_record(records, level);
    check_plain_file_name(record.file_name);  // the game refuses any other before opening it
    written = record.file_name;
    write_file(written, level_file);
  });

  Session s(walk_keys(walk));
  Game& game = s.game;
  sample_party(game, 3);
  game.expedition.dungeon_level = level;
  game.expedition.square_offset = offset;
  game.expedition.facing = facing;
  game.console.select_graphics();
  run_guarded([&] {
    DungeonStep step = load_level(game);
    if (step == DungeonStep::kEncounterRoll) {
      for (int d = 1; d <= 4; ++d) {
        for (bool erasing : {false, true}) {
          draw_polylines(game.console, view_lines(game.expedition.map, offset, d, erasing), 1);
        }
      }
    }
    run_expedition(game, step);
  });

  if (!written.empty()) restore_file(written);
  restore_file(kLevelDirectoryName);
  return 0;
}
