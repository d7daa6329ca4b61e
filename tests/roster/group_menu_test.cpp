// The group menu: its screen, the dead-party rule and "(3) EXIT" writing every member home.
#include <gtest/gtest.h>

#include "roster/roster_file.h"
#include "startup/flow.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// What one run of the menu leaves behind: the entry it chose and the final screen, where rows[0]
// is screen row 1.
struct GroupRun {
  Entry next;
  std::vector<std::string> rows;
};

// Runs the group menu once on a party of members with the given health.
GroupRun group_menu_with(std::initializer_list<float> health, const std::string& keys) {
  ScriptedConsole sc(keys);
  Game game(sc.console);
  int slot = 0;
  for (float h : health) {
    // Slots are filled from 1 and party[0] is left alone, so {0, 7} puts a dead M1 in slot 1 and a
    // living M2 in slot 2.
    Member& m = game.party[static_cast<size_t>(++slot)];
    m = sample_member("M" + std::to_string(slot));
    m.health = h;
    m.record_number = slot;
  }
  game.party_size = slot;
  // The menu has to run before the rows are copied, and the copy has to be made while the console
  // that holds the screen still exists.
  GroupRun run{group_menu(game), {}};
  for (int r = 1; r <= kRows; ++r) run.rows.push_back(screen_row(sc.console.screen(), r));
  return run;
}

}  // namespace

TEST(GroupMenu, ScreenAndTheDeadPartyRule) {
  TempDir dir;
  GroupRun live = group_menu_with({100}, "1");
  EXPECT_EQ(live.next, Entry::kDungeon);
  const std::string box[] = {
      placed({{25, repeated(218, 1) + repeated(196, 25) + repeated(191, 1)}}),
      placed({{25, repeated(179, 1) + " (1) ENTER THE DUNGEON   " + repeated(179, 1)}}),
      placed({{25, repeated(179, 1) + " (2) ENTER THE TOWN      " + repeated(179, 1)}}),
      placed({{25, repeated(179, 1) + " (3) EXIT                " + repeated(179, 1)}}),
      placed({{25, repeated(192, 1) + repeated(196, 25) + repeated(217, 1)}}),
  };
  for (int r = 1; r <= 25; ++r) {
    // The box takes rows 10 to 14, so row 10 is box[0] and row 14 is box[4]. Stray output on a row
    // outside the box and the prompt fails too.
    std::string expected = r >= 10 && r <= 14 ? box[r - 10] : kBlankRow;
    if (r == 20) expected = placed({{20, "ENTER OPTION ?"}});
    EXPECT_EQ(live.rows[static_cast<size_t>(r - 1)], expected) << "row " << r;
  }

  struct Case {
    std::initializer_list<float> health;
    const char* keys;
    Entry next;
  } cases[] = {
      {{0, 0, 0}, "0412", Entry::kTown},     // every member dead: 1 is ignored
      {{0, 0, 0.5f}, "1", Entry::kDungeon},  // one with health above 0 is enough
      {{0, 7}, "1", Entry::kDungeon},
      {{0}, "{F1}93", Entry::kMainMenu},
  };
  // Keys that are no valid choice are passed over: "0412" skips 0, 4 and the barred 1 before 2
  // leads to the town.
  for (const Case& k : cases) EXPECT_EQ(group_menu_with(k.health, k.keys).next, k.next) << k.keys;
}

TEST(GroupMenu, ExitWritesEveryMemberHomeWithItsChanges) {
  TempDir dir;
  write_roster({sample_member("ALICE"), sample_member("BOB"), sample_member("CAROL")});
  Bytes stat = file_bytes("STAT.TXT");
  ScriptedConsole sc("3");
  Game game(sc.console);
  // Equal counts keep write_member from rewriting STAT.TXT.
  game.roster_count = 3;
  game.stored_count_text = 3;
  // Record 3 goes to slot 1 and record 1 to slot 2, so a write by slot number instead of
  // record_number would overwrite BOB's record 2.
  read_member(game, 3, 1);
  read_member(game, 1, 2);
  for (int s = 1; s <= 2; ++s) game.party[static_cast<size_t>(s)].out_flag = 1;
  game.party[1].gold = 5000;
  game.party[2].item[1] = 12.3f;
  game.party_size = 2;
  Bytes bob = char_record(2);

  EXPECT_EQ(group_menu(game), Entry::kMainMenu);
  Member carol = member_on_disk(3), alice = member_on_disk(1);
  EXPECT_EQ(carol.out_flag, 0);
  EXPECT_EQ(carol.gold, 5000);
  EXPECT_EQ(alice.out_flag, 0);
  EXPECT_EQ(alice.item[1], 12.3f);
  EXPECT_EQ(char_record(2), bob);
  EXPECT_EQ(file_bytes("STAT.TXT"), stat);
}
