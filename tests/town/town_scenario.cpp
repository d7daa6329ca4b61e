/*
 * Turns a list of members into a roster file and the keys that lead from the title screen into the
 * town; roster has to be called before town, which reuses both.
 */
#include "tests/town/town_scenario.h"

#include "roster/password.h"
#include "roster/roster_file.h"

namespace vorthane::testing {

void TownScenario::SetUp() {
  install_game_data();
  // Comes after install_game_data so that it replaces the shipped WEAPON.DAT.
  write_catalogue_file();
  auto seed = static_cast<uint16_t>(kTestSeed);
  // The low byte goes first: 1234 is 0x04D2, stored as D2 04.
  write_bytes("SEED.INF", {static_cast<uint8_t>(seed & 0xFF), static_cast<uint8_t>(seed >> 8), 0, 0,
                           0, 0, 0, 0});
}

void TownScenario::roster(std::vector<Member> members) {
  into_town_.assign(1, '2');
  for (size_t i = 0; i < members.size(); ++i) {
    members[i].password = password_hash("p", members[i].name);
    into_town_ += std::to_string(i + 1) + "{ENTER}p{ENTER}";
  }
  // A party of six is full, so 99 is typed only for a smaller one.
  if (members.size() < 6) into_town_ += "99{ENTER}";
  into_town_ += "2";
  members_ = members;
  write_roster(members_);
}

ScenarioResult TownScenario::town(const std::string& keys) const {
  write_roster(members_);  // choosing marks members out on disk: every run starts afresh
  return run_scenario(into_town_ + keys);
}

Bytes TownScenario::record_of(const Member& m) {
  // The scratch folder keeps this write away from the roster under test.
  TempDir scratch;
  ScriptedConsole sc("");
  Game game(sc.console);
  game.party[0] = m;
  write_member(game, 1, 0);
  return char_record(1);
}

Member chosen(Member m) {
  m.password = password_hash("p", m.name);
  m.out_flag = 1;
  return m;
}

Member home(Member m) {
  m = chosen(m);
  m.out_flag = 0;
  return m;
}

}  // namespace vorthane::testing
