// Fights in the whole program: a party chosen at the main menu walks into the shipped first
// level, meets a wandering group (SEED.INF fixed so that the third turn brings one) and wins
// with the award, dies and ends at the group menu, or puts the group to flight by prayer.
// Keys come from a small player that looks at the screen; the expedition is then saved so
// that the members' experience and gold can be read back from CHAR.TXT.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "combat/monster_catalogue.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "startup/flow.h"
#include "startup/seed_file.h"
#include "tests/roster/scenario_helpers.h"
#include "tools/balance/policy_device.h"

using namespace vorthane;
using namespace vorthane::testing;
using balance::PolicyDevice;
using balance::screen_text;

namespace {

// With this seed the wandering-monster roll of the third turn in the first level succeeds.
constexpr int16_t kEncounterSeed = 20;
// Organise: ALICE, then BOB, end the choice, enter the dungeon; then three turns.
const std::string kIntoTheDungeon = "21\ra\r2\rb\r99\r1LLL";

bool shows(const Screen& s, int row, int column, const std::string& text) {
  return screen_text(s, row, column, static_cast<int>(text.size())) == text;
}

// What the player saw on the way.
struct Seen {
  std::string group_line;   // row 14 at the first menu: "( n )NAME"
  std::string share, gold;  // the award's numbers as shown
  bool killed = false;      // "THE ENTIRE PARTY HAS BEEN KILLED"
  bool group_menu = false;  // the group menu after the fight
  bool back_in_dungeon = false;
};

class ProgramFight : public RosterScenario {
 protected:
  void SetUp() override {
    RosterScenario::SetUp();
    RecordFile seed(kSeedFile, 8);
    seed.put_int16(0, kEncounterSeed);
    seed.write(1);
  }

  // Plays the whole program: the fight with `option` for every member, then the save.
  Seen play(char option) {
    Seen seen;
    PolicyDevice device;
    Console console(device);
    device.type(kIntoTheDungeon);
    device.set_policy([&](const Screen& s) -> std::optional<Key> {
      if (shows(s, 10, 40, "Is it correct? (Y/N)")) return Key{'Y', 0};
      for (int row = 5; row <= 9; ++row) {
        if (shows(s, row, 50, "CHOOSE OPTION ?")) {
          if (seen.group_line.empty()) seen.group_line = screen_text(s, 14, 50, 20);
          return Key{option, 0};
        }
      }
      if (shows(s, 4, 42, "EACH CHARACTER RECIEVES") && shows(s, 9, 44, "(HIT A KEY)")) {
        seen.share = screen_text(s, 6, 40, 10);
        seen.gold = screen_text(s, 7, 40, 10);
        return Key{' ', 0};
      }
      if (shows(s, 10, 40, "THE ENTIRE PARTY HAS BEEN KILLED") && shows(s, 12, 44, "(HIT A KEY)")) {
        seen.killed = true;
        return Key{' ', 0};
      }
      if (shows(s, 3, 33, "(F)oward (R)ight (L)eft (K)ick (S)pecial") && !seen.back_in_dungeon) {
        seen.back_in_dungeon = true;
        device.type("S");
        return Key{'S', 0};  // the special menu, then save the game
      }
      for (int row = 1; row <= 25 && !seen.group_menu; ++row) {
        seen.group_menu = shows(s, row, 27, "(1) ENTER THE DUNGEON");
      }
      return std::nullopt;
    });
    Game game(console);
    try {
      run_flow(game, start_up(game));
    } catch (const SessionEnd&) {
    }
    return seen;
  }

  static int number(const std::string& shown) { return std::stoi(shown); }
};

Member strong(const std::string& name, const std::string& password) {
  Member m = sample_member(name, password);
  m.character_class = 2;  // WARLORD
  m.level = 12;
  m.strength = m.stamina = m.agility = 25;
  m.item[1] = 92;   // VORPAL BLADE
  m.item[2] = 114;  // DRAGON PLATE
  return m;
}

TEST_F(ProgramFight, AWonFightPaysEveryMemberTheShareAndTheSameGold) {
  write_roster({strong("ALICE", "a"), strong("BOB", "b")});
  Seen seen = play('F');
  ASSERT_FALSE(seen.group_line.empty()) << "no encounter: the seed no longer brings one";
  ASSERT_FALSE(seen.share.empty()) << "no award";
  EXPECT_TRUE(seen.back_in_dungeon);
  // The group line "( n )NAME" names a record of the first level and the group's size.
  int count = number(seen.group_line.substr(1));
  std::string name = seen.group_line.substr(seen.group_line.find(')') + 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::optional<MonsterRecord> record;
  for (int n = 1; n <= 8 && !record; ++n) {
    auto r = read_monster_record(n);
    if (r && monster_group_name(r->name) == name) record = r;
  }
  ASSERT_TRUE(record) << name;
  float share = std::floor(static_cast<float>(count * record->experience) / 2);
  EXPECT_EQ(number(seen.share), share);
  int gold = number(seen.gold);
  EXPECT_EQ(gold % record->level, 0);
  EXPECT_GE(gold, record->level);
  EXPECT_LE(gold, 100 * record->level);
  for (int n : {1, 2}) {
    Member m = member_on_disk(n);
    EXPECT_EQ(m.experience, share) << n;
    EXPECT_EQ(m.gold, 100 + gold) << n;
  }
}

TEST_F(ProgramFight, AKilledPartyEndsAtTheGroupMenu) {
  Member weak = sample_member("ALICE", "a");
  weak.health = 1;
  weak.agility = weak.stamina = weak.strength = 0;
  Member dead = sample_member("BOB", "b");
  dead.health = 0;
  write_roster({weak, dead});
  Seen seen = play('F');
  EXPECT_FALSE(seen.group_line.empty());
  EXPECT_TRUE(seen.share.empty()) << "no award for a defeat";
  EXPECT_TRUE(seen.killed);
  EXPECT_TRUE(seen.group_menu);
  EXPECT_FALSE(seen.back_in_dungeon);
}

TEST_F(ProgramFight, APrayerPutsTheGroupToFlightWithoutAnAward) {
  Member priest = sample_member("ALICE", "a");  // class 3, PRIEST
  priest.level = 20;
  priest.knowledge = 25;
  write_roster({priest, sample_member("BOB", "b")});
  Seen seen = play('T');
  EXPECT_FALSE(seen.group_line.empty());
  EXPECT_TRUE(seen.share.empty());
  EXPECT_TRUE(seen.back_in_dungeon);
  for (int n : {1, 2}) {
    Member m = member_on_disk(n);
    EXPECT_EQ(m.experience, 0) << n;
    EXPECT_EQ(m.gold, 100) << n;
  }
}

}  // namespace
