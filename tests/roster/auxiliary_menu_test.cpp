// The auxiliary menu through the headless game: each option's screens and its effect on
// CHAR.TXT, STAT.TXT and SAVE.RUN.
#include <gtest/gtest.h>

#include "console/record_file.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace fs = std::filesystem;

namespace {

// Three members, each with their own password, and BOB in record 2 marked as out. roster_ keeps
// the file's bytes as first written, so record(n) gives the old contents while char_record(n) is
// compared against it from disk.
class Auxiliary : public RosterScenario {
 protected:
  void SetUp() override {
    RosterScenario::SetUp();
    Member bob = sample_member("BOB", "b");
    bob.out_flag = 1;
    bob.gold = 777;
    write_roster({sample_member("ALICE", "a"), bob, sample_member("CAROL", "c")});
    roster_ = file_bytes("CHAR.TXT");
  }
  // Records count from 1, so record 2 is bytes 79 to 157.
  Bytes record(int n) const {
    return Bytes(roster_.begin() + (n - 1) * 79, roster_.begin() + n * 79);
  }
  Bytes roster_;
};

// A SAVE.RUN naming the given members, as a save writes it.
void write_save(std::initializer_list<int> members) {
  // Eleven bytes of fixed fields and room for six record numbers make the 17; a longer list would
  // not fit.
  RecordFile save("SAVE.RUN", 17);
  save.put_double(0, 1265);
  save.put_byte(8, static_cast<float>(members.size()));
  save.put_byte(9, 7);
  save.put_byte(10, 4);
  int at = 11;
  for (int m : members) save.put_byte(at++, static_cast<float>(m));
  save.write(1);
}

}  // namespace

TEST_F(Auxiliary, MenuIsDrawnOverTheTitleScreen) {
  ScenarioResult title = run_scenario("");
  ScenarioResult r = run_scenario("3");
  // Screen rows count from 1 but the vector from 0, hence row - 1.
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(r.rows[row - 1], title.rows[row - 1]) << row;
  const char* const options[] = {
      " (1) CLEAR OFF DISK      ", " (2) DELETE A CHARACTER  ", " (3) RESTORE A LOST CHAR.",
      " (4) CONTINUE SAVED GAME ", " (5) SEE A CHARACTER     ", " (6) EXIT TO MAIN MENU   ",
      " (7) QUIT GAME           ",
  };
  EXPECT_EQ(r.rows[11], placed({{25, repeated(218, 1) + repeated(196, 25) + repeated(191, 1)}}));
  // Each option is padded to 25 characters, the inner width of the frame, so that both side
  // strokes line up with the corners.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(r.rows[12 + i], placed({{25, repeated(179, 1) + options[i] + repeated(179, 1)}}));
  }
  EXPECT_EQ(r.rows[19], placed({{25, repeated(192, 1) + repeated(196, 25) + repeated(217, 1)}}));
  // Keys outside 1..7 change nothing.
  EXPECT_EQ(run_scenario("3089a{UP}").rows, r.rows);
}

TEST_F(Auxiliary, ClearOffDisk) {
  write_save({2});
  ScenarioResult asked = run_scenario("31");
  EXPECT_EQ(asked.rows[22], placed({{20, "ARE YOU SURE (Y/N) "}}));
  // The x is ignored and the question stays open until the n declines it.
  run_scenario("31xn");
  EXPECT_EQ(file_bytes("CHAR.TXT"), roster_);
  EXPECT_TRUE(fs::exists("SAVE.RUN"));

  run_scenario("31y");
  EXPECT_FALSE(fs::exists("CHAR.TXT"));
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
  EXPECT_EQ(file_bytes("STAT.TXT"), Bytes{});  // created again, empty, by the main menu
  // The next character created is record 1 of a new roster.
  run_scenario("1NEW{ENTER}{ENTER}1m1");
  // A single 79-byte record still makes a file of 128 bytes.
  EXPECT_EQ(file_bytes("CHAR.TXT").size(), 128u);
  EXPECT_EQ(member_on_disk(1).name, padded("NEW"));
  EXPECT_EQ(stored_count(), 1);

  // Nothing on disk at all: clearing still works.
  for (const char* name : {"CHAR.TXT", "STAT.TXT"}) fs::remove(name);
  EXPECT_EQ(run_scenario("31Y").status, 0);
  EXPECT_FALSE(fs::exists("CHAR.TXT"));
}

TEST_F(Auxiliary, DeleteMovesTheLastRecordIntoTheGap) {
  // The keys open the auxiliary menu with 3, pick delete with 2, then give record number 2 and
  // BOB's password.
  run_scenario("322{ENTER}b{ENTER}");
  EXPECT_EQ(char_record(1), record(1));
  EXPECT_EQ(char_record(2), record(3));
  EXPECT_EQ(char_record(3), record(3));  // still in the file, no longer listed
  Bytes stat(128, 0);
  stat[0] = 2;
  EXPECT_EQ(file_bytes("STAT.TXT"), stat);
  ScenarioResult list = run_scenario("2");
  EXPECT_EQ(list.rows[2], placed({{5, "( 1 )ALICE       "}, {50, "( 2 )CAROL       "}}));
  EXPECT_EQ(list.rows[3], kBlankRow);

  // Deleting the last record rewrites it unchanged and only lowers the count.
  Bytes before = file_bytes("CHAR.TXT");
  // CAROL answers to number 2 now, having moved there in the first deletion. The stale copy in
  // record 3 is beyond the count and plays no part.
  run_scenario("322{ENTER}c{ENTER}");
  EXPECT_EQ(file_bytes("CHAR.TXT"), before);
  EXPECT_EQ(stored_count(), 1);
}

TEST_F(Auxiliary, CancelAndWrongEntriesChangeNothing) {
  write_save({2});
  Bytes save = file_bytes("SAVE.RUN");
  ScenarioResult title = run_scenario("");
  // 99 backs out of the number prompt of delete, restore and see, while 36 leaves the menu itself.
  // All four must end at the title screen.
  for (const char* keys : {"3299{ENTER}", "3399{ENTER}", "3599{ENTER}", "36"}) {
    ScenarioResult r = run_scenario(keys);
    EXPECT_EQ(r.rows, title.rows) << keys;
    EXPECT_EQ(file_bytes("CHAR.TXT"), roster_) << keys;
    EXPECT_EQ(file_bytes("SAVE.RUN"), save) << keys;
  }
  // b is BOB's password, not that of ALICE in record 1.
  ScenarioResult wrong = run_scenario("321{ENTER}b{ENTER}");
  EXPECT_EQ(wrong.rows[19], placed({{20, "INVALID PASSWORD"}}));
  EXPECT_EQ(file_bytes("CHAR.TXT"), roster_);
}

TEST_F(Auxiliary, RestoreBringsALostCharacterHomeDead) {
  write_save({2});
  run_scenario("332{ENTER}b{ENTER}");
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
  // Starting from the old record and changing three bytes also proves that the rest, such as the
  // 777 gold, survives.
  Bytes expected = record(2);
  expected[41] = 0;  // health
  expected[42] = 0;  // energy
  expected[53] = 0;  // at home
  EXPECT_EQ(char_record(2), expected);
  EXPECT_EQ(char_record(1), record(1));
  EXPECT_EQ(stored_count(), 3);

  // Shown dead, and it can be chosen again.
  ScenarioResult list = run_scenario("22{ENTER}b{ENTER}");
  EXPECT_EQ(list.rows[2], placed({{5, "( 1 )ALICE       "}, {50, "( 2 )BOB         -DEAD"}}));
  // This is the row where INVALID PASSWORD would stand, so a blank one shows the choice was not
  // refused.
  EXPECT_EQ(list.rows[19], kBlankRow);
  // Restoring cleared the out flag, and choosing the character sets it again.
  EXPECT_EQ(char_record(2)[53], 1);
}

TEST_F(Auxiliary, RestoringACharacterAtHomeStillDropsTheSave) {
  write_save({2});
  run_scenario("331{ENTER}a{ENTER}");
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
  // ALICE was never out, so she keeps her health and energy, unlike BOB in the test above.
  EXPECT_EQ(file_bytes("CHAR.TXT"), roster_);
}

TEST_F(Auxiliary, ContinueWithoutASavedParty) {
  ScenarioResult title = run_scenario("");
  struct Case {
    const char* name;
    Bytes save;  // empty: no file
  } cases[] = {{"missing", {}},
               {"empty", Bytes(0)},
               {"size 0", Bytes(128, 0)},
               {"garbage", Bytes(128, 0xFF)}};
  for (const Case& k : cases) {
    // The missing and empty cases hold the same zero bytes, so the name decides whether a file is
    // written.
    if (std::string(k.name) != "missing") write_bytes("SAVE.RUN", k.save);
    // The first 34 removes the file, so the second always meets a missing save, and it is only
    // read as a menu choice if the first returned to the title.
    ScenarioResult r = run_scenario("3434");  // twice in a row
    EXPECT_EQ(r.rows, title.rows) << k.name;
    EXPECT_FALSE(fs::exists("SAVE.RUN")) << k.name;
    EXPECT_EQ(file_bytes("CHAR.TXT"), roster_) << k.name;
  }
}

TEST_F(Auxiliary, ContinueRebuildsTheSavedParty) {
  // The two members go back into the dungeon and stay out there.
  Bytes out = roster_;
  // Byte 211 is CAROL's out flag. BOB's is set by the fixture, so both saved members are now
  // marked as out.
  out[2 * 79 + 53] = 1;
  write_bytes("CHAR.TXT", out);
  write_save({3, 2});
  ScenarioResult r = run_scenario("34");
  // Continuing uses the save up, so the same party cannot be continued from it twice.
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
  EXPECT_EQ(r.mode, "graphics");
  EXPECT_EQ(r.rows[2], placed({{33, "(F)oward (R)ight (L)eft (K)ick (S)pecial"}}));
  EXPECT_EQ(file_bytes("CHAR.TXT"), out);
}

TEST_F(Auxiliary, DeletingKeepsASavedExpeditionPointingAtItsMembers) {
  write_save({3});
  run_scenario("321{ENTER}a{ENTER}");  // CAROL moves from record 3 to 1
  Bytes save = file_bytes("SAVE.RUN");
  ASSERT_EQ(save.size(), 128u);
  EXPECT_EQ(save[8], 1);
  // The member number has to follow CAROL from 3 to 1, or the save would point at a record no
  // longer listed. Her out flag is 0 here, so the save's own list is what counts.
  EXPECT_EQ(save[11], 1);
  EXPECT_EQ(save[9], 7);  // the rest of the record as it was

  // CAROL is record 1 by now, so this deletes the one member the save names.
  run_scenario("321{ENTER}c{ENTER}");  // a saved member deleted: the save is given up
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
}

TEST_F(Auxiliary, SeeACharacter) {
  ScenarioResult r = run_scenario("352{ENTER}b{ENTER}");
  EXPECT_EQ(r.rows[0], placed({{34, "BOB"}}));
  EXPECT_EQ(r.rows[5].substr(0, 18), "GOLD:         777 ");
  EXPECT_EQ(r.rows[17], repeated(220, 80));
  EXPECT_EQ(r.rows[19], placed({{30, "HIT A KEY"}}));
  EXPECT_EQ(file_bytes("CHAR.TXT"), roster_);
  // A key such as {F1} is enough to leave the sheet, which goes back to the title screen.
  EXPECT_EQ(run_scenario("352{ENTER}b{ENTER}{F1}").rows, run_scenario("").rows);
  EXPECT_EQ(file_bytes("CHAR.TXT"), roster_);
}

TEST_F(Auxiliary, QuitClearsTheScreenAndEnds) {
  // The keys after 7 would open menus if they were still read; the blank screen shows they are
  // not.
  ScenarioResult r = run_scenario("37123");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.mode, "text");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.rows[row - 1], kBlankRow) << row;
  EXPECT_EQ(file_bytes("CHAR.TXT"), roster_);
}
