// MONSTER.INF and a picture file through begin_encounter (the group drawn up, its picture
// shown and the fight begun until the first key wait) and the picture decoder on its own.
// Input: the dungeon level, the digit of the picture file replaced, whether the fight is the
// guardian's, a picture start (two bytes) and mirroring for the decoder, MONSTER.INF as a
// length-prefixed part (the shipped one when empty), then the picture file.
#include "combat/encounter.h"
#include "combat/monster_catalogue.h"
#include "dungeon/expedition.h"
#include "fuzz/fuzz_support.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fresh_game_files();
  InputReader in(data, size);
  int level = 1 + in.byte() % kLevelCount;
  int digit = in.byte() % 10;
  bool special = in.byte() % 4 == 0;
  int start = in.byte();
  start |= in.byte() << 8;
  bool mirrored = in.byte() & 1;
  std::string_view catalogue = in.part();
  std::string_view picture = in.rest();

  if (catalogue.empty()) {
    restore_file(kMonsterCatalogue);
  } else {
    write_file(kMonsterCatalogue, catalogue);
  }
  std::string picture_name = monster_picture_file_name(digit);
  write_file(picture_name, picture);

  std::vector<uint8_t> bytes(picture.begin(), picture.end());
  volatile int sum = 0;
  decode_monster_picture(bytes, start, mirrored, [&](int row, int column, uint8_t value) {
    sum = sum + row * kPictureRowBytes + column + value;
  });

  Session s;
  Game& game = s.game;
  sample_party(game, 4);
  game.expedition.dungeon_level = level;
  game.console.select_graphics();
  run_guarded([&] {
    load_level(game);
    begin_encounter(game, special);
  });

  restore_file(picture_name);
  restore_file(kMonsterCatalogue);
  return 0;
}
