// Character creation through the headless game: every step's screen, the rolls in their
// order, the stored record and count, and the keys each prompt ignores.
#include <gtest/gtest.h>

#include "console/mbf.h"
#include "roster/password.h"
#include "startup/random.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Tests that compare rolls go through from_scratch; those that need an existing roster or seed
// call run_scenario directly.
class Creation : public RosterScenario {
 protected:
  // Each run starts from no roster and seed 0, so the rolls are known.
  ScenarioResult from_scratch(const std::string& script) {
    for (const char* name : {"SEED.INF", "CHAR.TXT", "STAT.TXT"}) std::filesystem::remove(name);
    return run_scenario(script);
  }
};

// What a first run rolls: the title screen renews the seed, creation renews it again, then
// gold, age and the six characteristics are drawn in this order.
struct Rolls {
  float gold, age;
  float characteristic[6];
};

// Replays the game's draws on a Random of its own, so expected values follow the generator instead
// of being written down. The calls must keep the game's order and number, since each one moves the
// sequence on.
Rolls first_run_rolls() {
  Random r;
  r.reseed(0);
  r.reseed(static_cast<int16_t>(r.random_between(-32600, 32600)));
  // The value is thrown away, but the draw must stay: without it gold would take this number's
  // place and every later roll would shift by one.
  r.random_between(-32600, 32600);
  Rolls rolls{};
  rolls.gold = r.random_between(50, 200);
  rolls.age = r.random_between(18, 35);
  // The order is strength, knowledge, stamina, agility, charisma, regeneration. Racial bonuses are
  // not included; the tests add them.
  for (float& c : rolls.characteristic) c = r.random_between(5, 25);
  return rolls;
}

// Gives a positive number a blank on either side, so 150 becomes " 150 ". Labels in the expected
// rows are therefore one blank shorter than on the fixed sheets.
std::string number(float value) {
  return " " + std::to_string(static_cast<int>(value)) + " ";
}

// Leaves the game at the class prompt, where the tests below carry on.
const char* const kAlice = "1ALICE{ENTER}pw{ENTER}";

}  // namespace

TEST_F(Creation, NameAndPasswordPrompts) {
  ScenarioResult title = from_scratch("");
  ScenarioResult name = from_scratch("1");
  for (int r = 5; r <= 11; ++r) EXPECT_EQ(name.rows[r - 1], title.rows[r - 1]) << "row " << r;
  EXPECT_EQ(name.rows[13], placed({{19, "ENTER CHARACTERS NAME ? "}}));
  // Row 14 is left out because it holds the prompt just checked.
  for (int r : {12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
    EXPECT_EQ(name.rows[r - 1], kBlankRow) << "row " << r;  // the main menu is wiped
  }
  ScenarioResult password = from_scratch("1ALICE{ENTER}");
  EXPECT_EQ(password.rows[13], placed({{19, "ENTER CHARACTERS NAME ? ALICE"}}));
  EXPECT_EQ(password.rows[15], placed({{26, "ENTER PASSWORD ?"}}));
  // The password is not echoed.
  EXPECT_EQ(from_scratch("1ALICE{ENTER}pw").rows, password.rows);
}

TEST_F(Creation, ClassSexAndRaceSteps) {
  Rolls rolls = first_run_rolls();
  ScenarioResult klass = from_scratch(kAlice);
  EXPECT_EQ(klass.rows[0], placed({{34, "ALICE"}}));
  EXPECT_EQ(klass.rows[3], placed({{1, "LEVEL:        1 "},
                                   {31, "HEALTH     :  100 "},
                                   {58, "CLASS:        UNDECIDED"}}));
  EXPECT_EQ(klass.rows[4], placed({{1, "EXPERIENCE:   0 "},
                                   {31, "ENERGY :      100 "},
                                   {58, "RACE:         UNDECIDED"}}));
  EXPECT_EQ(klass.rows[5], placed({{1, "GOLD:        " + number(rolls.gold)},
                                   {31, "AGE:         " + number(rolls.age)},
                                   {58, "SEX:          UNDECIDED"}}));
  EXPECT_EQ(klass.rows[9], placed({{1, "STRENGTH:    " + number(rolls.characteristic[0])},
                                   {31, "KNOWLEDGE:   " + number(rolls.characteristic[1])},
                                   {58, "STAMINA:     " + number(rolls.characteristic[2])}}));
  EXPECT_EQ(klass.rows[10], placed({{1, "AGILITY:     " + number(rolls.characteristic[3])},
                                    {31, "CHARISMA:    " + number(rolls.characteristic[4])},
                                    {58, "REGENERATION:" + number(rolls.characteristic[5])}}));
  // The slice stops one letter short of the full item name, at column 34.
  EXPECT_EQ(klass.rows[14].substr(9, 25), "WEAPON AT HAND:    NOTHIN");
  const std::string box[] = {
      placed({{9, repeated(218, 1) + repeated(196, 62) + repeated(191, 1)}}),
      placed(
          {{9, repeated(179, 1) + " (1) WIZARD     (2) WARLORD       (3) PRIEST     (4) SAMURAI  " +
                   repeated(179, 1)}}),
      placed(
          {{9, repeated(179, 1) + " (5) NINJA      (6) THEIF         (7) BARD       (8) CAVALIER " +
                   repeated(179, 1)}}),
      placed({{9, repeated(179, 1) + std::string(27, ' ') + "(9) EXIT" + std::string(27, ' ') +
                      repeated(179, 1)}}),
      placed({{9, repeated(192, 1) + repeated(196, 62) + repeated(217, 1)}}),
  };
  // The class box covers rows 19 to 23, and the prompt stands below it on row 25.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(klass.rows[18 + i], box[i]) << "row " << 19 + i;
  EXPECT_EQ(klass.rows[24], placed({{30, "ENTER CLASS ?"}}));

  ScenarioResult sex = from_scratch(std::string(kAlice) + "3");
  // The three blanks after PRIEST matter: UNDECIDED is three letters longer, and its tail must be
  // overwritten.
  EXPECT_EQ(sex.rows[3].substr(57), "CLASS:        PRIEST   ");
  EXPECT_EQ(sex.rows[22], placed({{30, "ENTER SEX (M/F)"}}));
  // The class prompt and its box have to be gone before the next question appears.
  EXPECT_EQ(sex.rows[24], kBlankRow);
  EXPECT_EQ(sex.rows[19], kBlankRow);

  ScenarioResult race = from_scratch(std::string(kAlice) + "3f");
  EXPECT_EQ(race.rows[5].substr(57), "SEX:          FEMALE   ");
  EXPECT_EQ(race.rows[19], placed({{20, "(1) DWARF   (2) HUMAN   (3) GNOME"}}));
  EXPECT_EQ(race.rows[20], placed({{20, "(4) HOBBIT  (5) ELF     (6) BARBARIAN"}}));
  EXPECT_EQ(race.rows[22], placed({{30, "ENTER RACE ?"}}));  // covers the sex prompt
  EXPECT_EQ(from_scratch(std::string(kAlice) + "3m").rows[5].substr(57), "SEX:          MALE     ");
}

TEST_F(Creation, StoredRecordAndCountByteByByte) {
  Rolls rolls = first_run_rolls();
  ScenarioResult r = from_scratch(std::string(kAlice) + "3f2");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rows[14], placed({{25, repeated(179, 1) + " (1) CREATE CHARACTERS   " +
                                         repeated(179, 1)}}));  // back at the main menu

  std::string name = padded("ALICE");
  Bytes expected(name.begin(), name.end());
  // The hash takes the name as well as the password, and it needs the padded form, as stored in
  // the record. It fills bytes 12 to 23.
  std::string stored = password_hash("pw", name);
  expected.insert(expected.end(), stored.begin(), stored.end());
  expected.push_back(1);                  // 24 level
  expected.insert(expected.end(), 8, 0);  // 25 experience 0
  // Gold is an eight-byte field. An MBF double whose low four bytes are zero has the single's
  // bytes as its upper half, so these eight together read as the rolled amount.
  expected.insert(expected.end(), 4, 0);  // 33 gold: four zero low bytes
  auto gold = mbf_single(rolls.gold);     // 37 then the single
  expected.insert(expected.end(), gold.begin(), gold.end());
  const auto byte = [](float v) { return static_cast<uint8_t>(v); };
  // The answers 3, f and 2 end up as 2, 2 and 3 at the end of this group: female, human and
  // priest.
  expected.insert(expected.end(), {100, 100, byte(rolls.age), 2, 2, 3});  // 41..46
  expected.push_back(byte(rolls.characteristic[0]));                      // 47 strength
  expected.push_back(byte(rolls.characteristic[1] + 1));  // 48 knowledge, +1 for a human
  expected.push_back(0);                                  // 49 reserved
  expected.push_back(byte(rolls.characteristic[2]));      // 50 stamina
  expected.push_back(byte(rolls.characteristic[3]));      // 51 agility
  expected.push_back(byte(rolls.characteristic[4]));      // 52 charisma
  expected.push_back(0);                                  // 53 at home
  expected.push_back(byte(rolls.characteristic[5]));      // 54 regeneration
  expected.insert(expected.end(), 24, 0);                 // 55 six empty item slots
  // The record itself ends at 55 + 24 = 79 bytes, and zeros fill the file up to 128.
  expected.resize(128, 0);
  EXPECT_EQ(file_bytes("CHAR.TXT"), expected);

  Bytes stat(128, 0);
  stat[0] = 1;
  EXPECT_EQ(file_bytes("STAT.TXT"), stat);
}

TEST_F(Creation, RacialBonusGoesToTheRaceCharacteristic) {
  Rolls rolls = first_run_rolls();
  for (int race = 1; race <= 6; ++race) {
    from_scratch(std::string(kAlice) + "1m" + std::to_string(race));
    Member m = member_on_disk(1);
    EXPECT_EQ(m.race, race);
    for (int i = 0; i < 6; ++i) {
      // Race n raises characteristic n - 1 in the drawing order: race 2, human, adds 1 to
      // knowledge at index 1, and the other five stay as rolled. Each run starts from scratch, so
      // the rolls are the same for all six races.
      float bonus = i == race - 1 ? 1.0f : 0.0f;
      EXPECT_EQ(m.attribute(kFirstCharacteristic + i), rolls.characteristic[i] + bonus)
          << "race " << race << " characteristic " << i;
    }
  }
}

TEST_F(Creation, NamesAreCutOrPaddedToTwelve) {
  // Fifteen letters are cut after L, an empty name becomes twelve blanks, and leading blanks are
  // dropped before the padding is added.
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL"}, {"", "            "}, {"  BOB  ", "BOB         "}};
  for (const Case& k : cases) {
    from_scratch(std::string("1") + k.typed + "{ENTER}{ENTER}1m1");
    EXPECT_EQ(member_on_disk(1).name, k.stored) << k.typed;
  }
}

TEST_F(Creation, ExitAtTheClassPromptStoresNothing) {
  ScenarioResult before = from_scratch("");
  Bytes seed_before = file_bytes("SEED.INF");
  // This runs on the files the first run left, since from_scratch would remove the seed that is
  // compared below.
  ScenarioResult r = run_scenario("1ALICE{ENTER}pw{ENTER}9");
  EXPECT_EQ(r.rows, before.rows);  // back at the title screen
  EXPECT_FALSE(std::filesystem::exists("CHAR.TXT"));
  EXPECT_EQ(file_bytes("STAT.TXT"), Bytes{});
  // Creation renews the seed before the class prompt, so giving up there still changes it.
  EXPECT_NE(file_bytes("SEED.INF"), seed_before);
}

TEST_F(Creation, PromptsIgnoreKeysTheyDoNotOffer) {
  const std::string clean = std::string(kAlice) + "3f2";
  ScenarioResult expected = from_scratch(clean);
  // Read now, because the next from_scratch removes the file.
  Bytes record = char_record(1);
  ScenarioResult noisy =
      from_scratch(std::string(kAlice) + "0a{UP}{ENTER}3" + "x1{F1}F" + "0789a{DOWN}2");
  EXPECT_EQ(noisy.rows, expected.rows);
  // Equal records also show that ignored keys cost no roll, as an extra draw would change the
  // characteristics.
  EXPECT_EQ(char_record(1), record);
  // Mid-way: the same keys leave each prompt's screen as it was.
  EXPECT_EQ(from_scratch(std::string(kAlice) + "0a{UP}").rows, from_scratch(kAlice).rows);
  EXPECT_EQ(from_scratch(std::string(kAlice) + "3f0789a").rows,
            from_scratch(std::string(kAlice) + "3f").rows);
}

TEST_F(Creation, TwentyNinthCharacterFillsTheDisk) {
  std::vector<Member> roster;
  for (int i = 1; i <= 29; ++i) roster.push_back(sample_member("CHAR" + std::to_string(i)));
  write_roster(roster);
  Bytes before = file_bytes("CHAR.TXT");
  // With 29 stored, LAST becomes record 30. The final 1 is pressed back at the main menu and asks
  // for one more, which is refused.
  ScenarioResult r = run_scenario("1LAST{ENTER}{ENTER}1m11");
  EXPECT_EQ(member_on_disk(30).name, padded("LAST"));
  EXPECT_EQ(stored_count(), 30);
  Bytes after = file_bytes("CHAR.TXT");
  // The first 29 records, 2291 bytes, must come through the addition untouched.
  EXPECT_EQ(Bytes(after.begin(), after.begin() + 29 * 79),
            Bytes(before.begin(), before.begin() + 29 * 79));
  EXPECT_EQ(r.text(20, 30, 12), "DISK IS FULL");
}
