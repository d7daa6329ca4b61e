// Spells in combat: chosen while the actions are chosen, cast at the member's turn. TELEP
// and DISIN end the fight without an award and the dungeon goes on as after a dungeon cast;
// rejected choices leave the group untouched; CHARM is sung and costs nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "combat/combat_turns.h"
#include "console/fatal.h"
#include "dungeon/exploration.h"
#include "spells/spell_table.h"
#include "startup/flow.h"
#include "startup/game.h"
#include "tests/combat/combat_fixture.h"
#include "tests/exploration/dungeon_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

TEST(CombatCast, RejectedChoicesLeaveTheGroupUntouched) {
  // FIREB chosen, the round rejected, FIREB chosen again; the script ends at the question.
  CombatTable t("SFIREBALL{ENTER}NSFIREBALL{ENTER}");
  t.add(fighter("MERLIN", kWizardClass, 2));
  t.game.group = harmless_group(3, 40);
  Random before = t.game.random;
  EXPECT_FALSE(t.run_fight().has_value());
  EXPECT_EQ(t.game.group.count, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.game.group.hit_points[static_cast<size_t>(k)], 40);
  EXPECT_EQ(t.game.random.state(), before.state());  // no spell has drawn anything
  EXPECT_EQ(t.member(1).action, "FIREBALL");
  EXPECT_EQ(t.member(1).energy, 100);
}

TEST(CombatCast, ChosenSpellActsAtTheTurnAndTheEnergyIsWrittenBack) {
  CombatTable t("SFIREBALL{ENTER}Y");
  t.add(fighter("MERLIN", kWizardClass, 2));
  t.member(1).knowledge = 100;
  t.game.group = harmless_group(3, 40);  // level 1: each loses 1 to 50
  t.run_fight();
  EXPECT_EQ(t.member(1).energy, 40);  // 200 - 120 units at level 2
  int hurt = 0;
  for (int k = 1; k <= 3; ++k) hurt += t.game.group.hit_points[static_cast<size_t>(k)] < 40;
  EXPECT_EQ(hurt + (3 - t.game.group.count), 3);
}

TEST(CombatCast, CharmIsSungAndItsUnitsAreNeverSpent) {
  CombatTable t("SCHARM{ENTER}Y");
  Member wizard = fighter("MERLIN", kWizardClass, 2);
  wizard.energy = 50;  // exactly 100 units
  t.add(wizard);
  t.game.group = harmless_group(2);
  t.run_fight();
  EXPECT_EQ(t.member(1).action, "C");
  EXPECT_EQ(t.log.entries.front().rows[1], "SINGS");
  EXPECT_EQ(t.member(1).energy, 50);
}

TEST(CombatCast, ParalysisSkipsTheMonsterTurnsThatFollow) {
  CombatTable t("SPARAL{ENTER}Y");
  t.add(fighter("LYRA", kBardClass, 6));
  t.member(1).energy = 60;  // exactly 360 units
  t.game.group = harmless_group(3);
  // At the bard's turn: the target, the failure roll (91 or less passes), the one draw of 1-3.
  t.seek({{1, 3}, {1, 100}, {1, 3}},
         [](const std::vector<float>& d) { return d[1] <= 91 && d[2] == 2; });
  EXPECT_FALSE(t.run_fight().has_value());  // the script ends at the next round's choices
  EXPECT_EQ(t.member(1).energy, 0);
  // Six frozen turns: the round's three monster turns are skipped, three are left.
  EXPECT_EQ(t.game.group.frozen_turns, 3);
  ASSERT_EQ(t.log.entries.size(), 2u);  // PARAL's own delay and the bard's turn
  EXPECT_EQ(t.log.entries[0].screen[8].substr(41, 20), "ORC(S) ARE PARALYZED");
  EXPECT_EQ(t.log.entries[1].rows[1], "CASTS A SPELL");
}

TEST(CombatCast, MildChosenWithTheActionsHealsAtThePriestsTurn) {
  CombatTable t("SMILD X{ENTER}2PY");
  t.add(fighter("ABEL", kPriestClass, 1));
  t.add(fighter("BORIS"));
  t.member(2).health = 50;
  t.game.group = harmless_group(1);
  t.seek({{1, 1}, {1, 100}, {5, 15}}, [](const std::vector<float>& d) { return d[1] <= 86; });
  float gain = t.next_draws({{1, 1}, {1, 100}, {5, 15}})[2];
  t.run_fight();
  EXPECT_EQ(t.member(1).action, "MILD X2");
  EXPECT_EQ(t.member(2).health, 50 + gain);
  EXPECT_EQ(t.member(1).energy, 60);
}

TEST(CombatCast, MassCharmingEveryMonsterWinsTheFullAward) {
  CombatTable t("SMASS CHARM{ENTER}Y");
  t.add(fighter("LYRA", kBardClass, 10));
  t.member(1).knowledge = 100;       // no failure roll can fail
  t.game.group = harmless_group(4);  // level 1: chance 250, every try succeeds
  t.run_fight();
  EXPECT_EQ(t.game.group.count, 0);
  EXPECT_EQ(t.member(1).experience, 100);  // the whole experience_total, as for any victory
  EXPECT_GT(t.member(1).gold, 0);
  EXPECT_EQ(t.member(1).energy, 82);  // 1000 - 180 units at level 10
}

// A level with the start square and a lair east of it: stepping in starts a fight with
// monster record 1 of the shipped catalogue.
void install_lair_level() {
  install_game_data();
  FixtureLevel level;
  level.corridor(4, 2, 3).floor(4, 3, content_value::kLair).corridor(10, 0, 24);
  install_levels({level});
}

void run_dungeon(DungeonGame& d) {
  d.game.catalogue.load();
  d.stand(1, 4, 2, kEast);
  d.run(DungeonStep::kLoadLevel);
}

Member wizard(float level) {
  Member m = explorer("MERLIN", kWizardClass, level);
  m.knowledge = 200;  // no failure roll can fail
  return m;
}

TEST(CombatCast, TelepEndsTheFightWithoutAnAwardOffTheRock) {
  TempDir dir;
  install_lair_level();
  DungeonGame d("FSTELEP{ENTER}Y", {wizard(7)});
  run_dungeon(d);
  const Expedition& e = d.game.expedition;
  EXPECT_EQ(d.game.group.count, 0);
  EXPECT_EQ(d.member(1).experience, 0);
  EXPECT_EQ(d.member(1).gold, 50);
  EXPECT_EQ(d.member(1).energy, 35);
  EXPECT_EQ(d.member(1).health, 100);  // landed on floor after the level load
  EXPECT_NE(e.map.content(e.square_offset), content_value::kSolidRock);
  EXPECT_EQ(e.dungeon_level, 1);
  EXPECT_EQ(d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}

TEST(CombatCast, DisinEndsTheFightAndTheScreenIsRebuilt) {
  TempDir dir;
  install_lair_level();
  DungeonGame d("FSDISIN{ENTER}Y", {wizard(6)});
  run_dungeon(d);
  const Expedition& e = d.game.expedition;
  EXPECT_EQ(d.game.group.count, 0);
  EXPECT_EQ(d.game.group.experience_total, 0);
  EXPECT_EQ(d.member(1).experience, 0);
  EXPECT_EQ(d.member(1).gold, 50);
  EXPECT_EQ(e.square_offset, 515);
  EXPECT_EQ(e.map.side(515, kEast), side_value::kOpen);
  EXPECT_EQ(e.map.side(520, kWest), side_value::kOpen);
  EXPECT_EQ(d.member(1).energy, 40);
  EXPECT_EQ(d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}

}  // namespace
