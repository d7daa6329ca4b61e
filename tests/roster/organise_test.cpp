// Organising a group through the headless game: the roster list, the number prompt and
// its messages, marking members out at once, and damaged roster files.
#include <gtest/gtest.h>

#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// The roster these tests start from: ALICE can be picked, BOB is already out and CAROL is dead.
// The bytes of both files are kept once the roster is written, to show that a run changed nothing
// and to put CHAR.TXT back between cases.
class Organise : public RosterScenario {
 protected:
  void SetUp() override {
    RosterScenario::SetUp();
    Member bob = sample_member("BOB", "b");
    bob.out_flag = 1;
    Member carol = sample_member("CAROL", "c");
    carol.health = 0.4f;  // stored as 0: dead
    write_roster({sample_member("ALICE", "a"), bob, carol});
    roster_ = file_bytes("CHAR.TXT");
    count_ = file_bytes("STAT.TXT");
  }
  void expect_files_unchanged() {
    EXPECT_EQ(file_bytes("CHAR.TXT"), roster_);
    EXPECT_EQ(file_bytes("STAT.TXT"), count_);
  }
  Bytes roster_, count_;
};

const std::string kPrompt = "ENTER CHARACTER'S # ? ";

}  // namespace

TEST_F(Organise, RosterListWithItsMarks) {
  // The keys end after 2, so the result is the list as it stands while the number prompt waits.
  ScenarioResult r = run_scenario("2");
  EXPECT_EQ(r.rows[0], placed({{34, "CHARACTERS"}}));
  EXPECT_EQ(r.rows[1], repeated(196, 80));
  // Odd records stand at column 5 and even ones at column 50. Record n is on screen row 3 + (n -
  // 1) / 2, so record 3 is on row 4, which is rows[3].
  EXPECT_EQ(r.rows[2], placed({{5, "( 1 )ALICE       "}, {50, "( 2 )BOB         -OUT"}}));
  EXPECT_EQ(r.rows[3], placed({{5, "( 3 )CAROL       -DEAD"}}));
  for (int row = 5; row <= 16; ++row) EXPECT_EQ(r.rows[row - 1], kBlankRow) << "row " << row;
  EXPECT_EQ(r.rows[16], placed({{33, "( 99 )QUIT"}}));
  EXPECT_EQ(r.rows[17], repeated(196, 80));
  EXPECT_EQ(r.rows[18], placed({{20, kPrompt}}));
  expect_files_unchanged();
}

TEST_F(Organise, WrongEntriesAreAnsweredInPlace) {
  // A number is rounded to the nearest record, halves upwards: 2.4 is 2, 2.5 is 3, and 3.6 becomes
  // 4, one past the three on the roster.
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"abc{ENTER}", "PLEASE ENTER A NUMBER"},
      {"{ENTER}", "PLEASE ENTER A NUMBER"},
      {"0{ENTER}", "NO SUCH CHARACTER"},
      {"4{ENTER}", "NO SUCH CHARACTER"},
      {"3.6{ENTER}", "NO SUCH CHARACTER"},
      {"-1{ENTER}", "NO SUCH CHARACTER"},
      {"1{ENTER}x{ENTER}", "INVALID PASSWORD"},
      {"1{ENTER}A{ENTER}", "INVALID PASSWORD"},  // case counts
      {"1{ENTER}{ENTER}", "INVALID PASSWORD"},
      {"2.5{ENTER}b{ENTER}", "INVALID PASSWORD"},  // 2.5 is record 3, CAROL's password
      // A shorter message wipes a longer one completely.
      {"abc{ENTER}0{ENTER}", "NO SUCH CHARACTER"},
      {"1{ENTER}a{ENTER}1{ENTER}a{ENTER}", "CHARACTER IS OUT       "},
      {"2{ENTER}b{ENTER}", "CHARACTER IS OUT       "},
      {"2.4{ENTER}b{ENTER}", "CHARACTER IS OUT       "},  // 2.4 is record 2, BOB
  };
  for (const Case& k : cases) {
    // A run can mark a member out on disk; without the restore a later case picking ALICE could
    // get the out message instead of its own.
    write_bytes("CHAR.TXT", roster_);
    ScenarioResult r = run_scenario(std::string("2") + k.keys);
    EXPECT_EQ(r.rows[18], placed({{20, kPrompt}})) << k.keys;
    // The whole row is compared, so the tail of a longer message would show: PLEASE ENTER A NUMBER
    // has 21 characters, NO SUCH CHARACTER 17.
    EXPECT_EQ(r.rows[19], placed({{20, k.message}})) << k.keys;
    EXPECT_EQ(r.rows[20], kBlankRow) << k.keys;
    EXPECT_EQ(r.rows[21], kBlankRow) << k.keys;
  }
}

TEST_F(Organise, ChosenMembersAreMarkedOutAtOnce) {
  struct Case {
    const char* keys;
    int record;
  } cases[] = {{"1{ENTER}a{ENTER}", 1}, {"2.5{ENTER}c{ENTER}", 3}};
  for (const Case& k : cases) {
    write_bytes("CHAR.TXT", roster_);
    ScenarioResult r = run_scenario(std::string("2") + k.keys);
    for (int n = 1; n <= 3; ++n) {
      // Records are 79 bytes, so record 3 is bytes 158 to 236. All three are compared, which also
      // catches a mark on the wrong member.
      Bytes expected(roster_.begin() + (n - 1) * 79, roster_.begin() + n * 79);
      // Byte 53 is the out flag and the one byte that may change. CAROL can be picked although she
      // is dead.
      if (n == k.record) expected[53] = 1;
      EXPECT_EQ(char_record(n), expected) << k.keys << " record " << n;
    }
    EXPECT_EQ(file_bytes("STAT.TXT"), count_);
    EXPECT_EQ(r.rows[19], kBlankRow);                // the password line is wiped
    EXPECT_EQ(r.rows[18], placed({{20, kPrompt}}));  // and the next member is asked for
  }
  // The list is drawn once: a member chosen later is not re-marked on the screen.
  write_bytes("CHAR.TXT", roster_);
  EXPECT_EQ(run_scenario("21{ENTER}a{ENTER}").rows[2],
            placed({{5, "( 1 )ALICE       "}, {50, "( 2 )BOB         -OUT"}}));
}

TEST_F(Organise, NinetyNineFirstChangesNothing) {
  // With no keys the run stays at the title screen, which is the picture 99 has to bring back.
  ScenarioResult title = run_scenario("");
  ScenarioResult r = run_scenario("299{ENTER}");
  EXPECT_EQ(r.rows, title.rows);
  expect_files_unchanged();
}

TEST_F(Organise, SixMembersLeadToTheGroupMenu) {
  std::vector<Member> six;
  for (int i = 1; i <= 6; ++i) six.push_back(sample_member("M" + std::to_string(i), "p"));
  write_roster(six);
  std::string keys = "2";
  // Members are picked from 6 down to 1, so the order need not follow the roster. The sixth pick
  // opens the group menu without a 99.
  for (int i = 6; i >= 1; --i) keys += std::to_string(i) + "{ENTER}p{ENTER}";
  ScenarioResult r = run_scenario(keys);
  EXPECT_EQ(r.rows[10],
            placed({{25, repeated(179, 1) + " (1) ENTER THE DUNGEON   " + repeated(179, 1)}}));
  EXPECT_EQ(r.rows[19], placed({{20, "ENTER OPTION ?"}}));
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(char_record(n)[53], 1) << n;
}

TEST_F(Organise, ExitFromTheGroupMenuSendsEveryoneHome) {
  ScenarioResult title = run_scenario("");
  // The keys pick ALICE and CAROL, end the choosing with 99 and exit with 3. Both were marked out
  // on disk on the way, so the files match only if their flags are cleared again and BOB's stays
  // at 1.
  ScenarioResult r = run_scenario("21{ENTER}a{ENTER}3{ENTER}c{ENTER}99{ENTER}3");
  EXPECT_EQ(r.rows, title.rows);
  expect_files_unchanged();
}

TEST_F(Organise, EmptyRosterHasNoSuchCharacter) {
  std::filesystem::remove("CHAR.TXT");
  std::filesystem::remove("STAT.TXT");
  // With neither file present there are no records, so even 1 is past the end.
  ScenarioResult r = run_scenario("21{ENTER}");
  EXPECT_EQ(r.rows[2], kBlankRow);
  EXPECT_EQ(r.rows[19], placed({{20, "NO SUCH CHARACTER"}}));
  // The refused number leaves the prompt open, and 99 still leads back to the title.
  ScenarioResult back = run_scenario("21{ENTER}99{ENTER}");
  EXPECT_EQ(back.rows, run_scenario("").rows);
}

TEST_F(Organise, FullRosterFillsBothColumns) {
  std::vector<Member> thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back(sample_member("NAME" + std::to_string(i)));
  write_roster(thirty);
  ScenarioResult r = run_scenario("2");
  EXPECT_EQ(r.rows[2], placed({{5, "( 1 )NAME1       "}, {50, "( 2 )NAME2       "}}));
  EXPECT_EQ(r.rows[15], placed({{5, "( 27 )NAME27      "}, {50, "( 28 )NAME28      "}}));
  // The last pair shares row 17 with the QUIT entry: record 29 ends at column 22, QUIT starts at
  // 33 and record 30 at 50.
  EXPECT_EQ(r.rows[16],
            placed({{5, "( 29 )NAME29      "}, {33, "( 99 )QUIT"}, {50, "( 30 )NAME30      "}}));
}

TEST_F(Organise, DamagedRosterFilesNeverStopTheGame) {
  // Bytes of 255 everywhere: a count above 30 reads as 30; nothing can be chosen.
  write_bytes("STAT.TXT", Bytes(128, 0xFF));
  write_bytes("CHAR.TXT", Bytes(30 * 79, 0xFF));
  // Record 1 can be asked for, but x does not match its stored password of 255s; 31 is then past
  // the capped count of 30.
  ScenarioResult r = run_scenario("21{ENTER}x{ENTER}31{ENTER}");
  EXPECT_EQ(r.status, 0);
  const std::string garbage = repeated(255, 12);
  EXPECT_EQ(r.rows[2], placed({{5, "( 1 )" + garbage + "-OUT"}, {50, "( 2 )" + garbage + "-OUT"}}));
  // Row 17 also holds QUIT and record 30, so only its start is compared. substr counts UTF-8 bytes
  // here, not screen columns.
  EXPECT_EQ(r.rows[16].substr(0, 33), placed({{5, "( 29 )" + garbage + "-OUT"}}).substr(0, 33));
  EXPECT_EQ(r.rows[19], placed({{20, "NO SUCH CHARACTER"}}));
  // A count read as 30 also means a full roster, so option 1 at the title is refused.
  EXPECT_EQ(run_scenario("1").text(20, 30, 12), "DISK IS FULL");

  // Names with control codes show as their glyphs; a short file reads as zero bytes.
  Bytes short_file(79 + 20, 0);
  // The explicit length keeps the zero byte and the letters after it; a plain literal would end at
  // the zero.
  const std::string name = std::string("\x01\r\n\x1B\x08\x07\0ZZZZZ", 12);
  for (size_t i = 0; i < 12; ++i) short_file[i] = static_cast<uint8_t>(name[i]);
  // Byte 41 is health; left at 0 it would add -DEAD to the line.
  short_file[41] = 100;
  write_bytes("CHAR.TXT", short_file);
  // The count promises three records, but the 99 bytes hold one and the first 20 bytes of the
  // second. Records 2 and 3 therefore show blank names and count as dead.
  write_count(3);
  ScenarioResult control = run_scenario("2");
  EXPECT_EQ(control.status, 0);
  std::string glyphs;
  for (char ch : name) glyphs += cp437_utf8(static_cast<uint8_t>(ch));
  EXPECT_EQ(control.rows[2],
            placed({{5, "( 1 )" + glyphs}, {50, "( 2 )" + std::string(12, ' ') + "-DEAD"}}));
  EXPECT_EQ(control.rows[3], placed({{5, "( 3 )" + std::string(12, ' ') + "-DEAD"}}));
}
