// Drawing up the monster group for an encounter, its picture and its announcement.
#include "combat/encounter.h"

#include <limits>
#include <optional>

#include "combat/combat_turns.h"
#include "combat/monster_catalogue.h"
#include "console/record_file.h"
#include "dungeon/level_map.h"
#include "dungeon/message_area.h"
#include "startup/game.h"

namespace vorthane {

namespace {

// The record of this encounter: the guardian's, or one drawn from the level's range.
std::optional<MonsterRecord> draw_record(Game& game, bool special) {
  int number = kFixedEncounterRecord;
  if (!special) {
    RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
    LevelRecord level = read_level_record(directory, game.expedition.dungeon_level);
    number = static_cast<int>(game.random_between(static_cast<float>(level.monster_low),
                                                  static_cast<float>(level.monster_high)));
  }
  return read_monster_record(number);
}

// count x experience in double precision, kept in single. A damaged record's experience can
// exceed the single range; it is held at the largest single.
float experience_total(int count, double experience) {
  double total = count * experience;
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (total > kLargest) total = kLargest;
  if (total < -kLargest) total = -kLargest;
  return static_cast<float>(total);
}

void announce(Console& console, const MonsterGroup& group) {
  print_at(console, 1, 31, "YOU HAVE JUST ENCOUNTERED");
  print_at(console, 2, 31, "A GROUP OF   (");
  console.print_number(static_cast<float>(group.count));
  console.print(")  ");
  console.print(group.name);
  console.print("(S)", true);
}

}  // namespace

DungeonStep begin_encounter(Game& game, bool special) {
  // The record is drawn and read before anything is shown: without one there is no
  // encounter and the screen stays as the dungeon left it.
  std::optional<MonsterRecord> record = draw_record(game, special);
  if (!record) return DungeonStep::kMainLoop;
  clear_message_area(game.console);

  MonsterGroup& group = game.group;
  group.frozen_turns = 0;
  group.target = 0;
  // A max_count of 0 yields 1; one above 10 counts as 10.
  group.count =
      static_cast<int>(game.random_between(1, static_cast<float>(largest_group(*record))));
  group.level = record->level;
  group.power = static_cast<float>(record->power);
  group.primary_attack = record->primary_attack;
  group.secondary_attack = record->secondary_attack;
  group.skill = static_cast<float>(record->skill);
  group.resistance = static_cast<float>(record->resistance);
  group.defence = static_cast<float>(record->defence);
  group.hit_points.fill(0);
  for (int k = 1; k <= group.count; ++k) {
    group.hit_points[static_cast<size_t>(k)] = static_cast<float>(25 * record->level + 50);
  }
  group.name = monster_group_name(record->name);
  announce(game.console, group);
  group.experience_total = experience_total(group.count, record->experience);

  game.console.fill(0, 0, 230, 125, 0);
  bool mirrored = game.random_between(1, 10) >= 6;
  // A missing or short picture file leaves the window (partly) empty; the fight goes on.
  draw_monster_picture(game.console, monster_picture_file_name(record->picture_file),
                       record->picture_start, mirrored);
  return fight(game);
}

}  // namespace vorthane
