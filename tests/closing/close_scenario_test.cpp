// Closing the window ({CLOSE} in a key script) wherever a party is out: the files are those
// the player's own way out writes, byte for byte ("(3) EXIT" at home, "(S)ave game" in the
// dungeon), and "CONTINUE SAVED GAME" brings a party closed in the dungeon back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "console/record_file.h"
#include "console/stop.h"
#include "frontends/common/recording_device.h"
#include "frontends/common/run_game.h"
#include "roster/saved_expedition.h"
#include "startup/flow.h"
#include "startup/seed_file.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;
namespace fs = std::filesystem;

namespace {

// Organise: ALICE, then BOB, end the choice: the group menu.
const std::string kFormed = "21{ENTER}a{ENTER}2{ENTER}b{ENTER}99{ENTER}";
// With this seed the wandering-monster roll of the third turn in the first level succeeds.
constexpr int16_t kEncounterSeed = 20;

const char* const kPlayerFiles[] = {"CHAR.TXT", "STAT.TXT", "SAVE.RUN"};

using Files = std::map<std::string, Bytes>;

Files player_files() {
  Files files;
  for (const char* name : kPlayerFiles) files[name] = file_bytes(name);
  return files;
}

class CloseScenario : public RosterScenario {
 protected:
  void SetUp() override {
    RosterScenario::SetUp();
    write_roster({sample_member("ALICE", "a"), sample_member("BOB", "b")});
  }

  void set_seed(int16_t seed) {
    RecordFile file(kSeedFile, 8);
    file.put_int16(0, seed);
    file.write(1);
  }

  // Every file of the folder, to put it back as it was.
  static Files folder() {
    Files files;
    for (const auto& entry : fs::directory_iterator(".")) {
      files[entry.path().filename().string()] = file_bytes(entry.path().string());
    }
    return files;
  }
  static void put_back(const Files& files) {
    for (const auto& entry : fs::directory_iterator(".")) {
      if (!files.count(entry.path().filename().string())) fs::remove(entry.path());
    }
    for (const auto& [name, bytes] : files) write_bytes(name, bytes);
  }

  // Runs `script` from the folder as it is now and gives the player's files it leaves; the
  // folder is put back as it was afterwards.
  Files files_after(const std::string& script, ScenarioResult* result = nullptr) {
    const Files before = folder();
    ScenarioResult r = run_scenario(script);
    Files files = player_files();
    put_back(before);
    if (result) *result = r;
    return files;
  }
};

struct Place {
  const char* name;
  std::string closed;  // the script, closed there
  std::string own;     // the player's own way out from there
  bool saved;          // the party was in the dungeon: saved, not written home
};

TEST_F(CloseScenario, ClosingWritesWhatThePlayersOwnWayOutWrites) {
  const Place places[] = {
      {"group menu", kFormed + "{CLOSE}", kFormed + "3", false},
      {"choosing the group", "21{ENTER}a{ENTER}{CLOSE}", "21{ENTER}a{ENTER}99{ENTER}3", false},
      {"choosing, a password half typed", "21{ENTER}a{ENTER}2{ENTER}b{CLOSE}",
       "21{ENTER}a{ENTER}99{ENTER}3", false},
      {"town menu", kFormed + "2{CLOSE}", kFormed + "243", false},
      {"the priest's payment line", kFormed + "211" + "5{CLOSE}", kFormed + "211" + "0{ENTER}43",
       false},
      {"dungeon", kFormed + "1LL{CLOSE}", kFormed + "1LLSS", true},
      {"dungeon, special menu", kFormed + "1LLS{CLOSE}", kFormed + "1LLSS", true},
      {"dungeon, the delay line", kFormed + "1LLSD12{CLOSE}", kFormed + "1LLSS", true},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    ScenarioResult closed_run;
    const Files closed = files_after(place.closed, &closed_run);
    EXPECT_EQ(closed_run.status, 0);
    const Files own = files_after(place.own);
    EXPECT_EQ(closed, own);
    EXPECT_EQ(closed.at("SAVE.RUN").empty(), !place.saved);
    for (int record : {1}) {
      const Bytes& roster = closed.at("CHAR.TXT");
      ASSERT_GE(roster.size(), 79u * record);
      // Home, or out in a saved expedition.
      EXPECT_EQ(roster[79 * (record - 1) + 53], place.saved ? 1 : 0);
    }
  }
}

// A fight is left behind: the members are saved as they stand after a round, on the square
// of the fight, exactly as a save there would write them; continuing finds them there with
// no group.
TEST_F(CloseScenario, ClosingInAFightSavesTheMembersAsTheyStand) {
  set_seed(kEncounterSeed);
  // Into the dungeon, three turns (the third brings a group), one round of fighting.
  ScriptedConsole sc(kFormed + "1LLL" + "FFY" + "{CLOSE}");
  Game game(sc.console);
  EXPECT_THROW(run_flow(game, start_up(game)), StopRequested);
  ASSERT_GE(game.group.count, 1) << "no fight: the seed no longer brings one";
  EXPECT_LT(game.member(2).health, 100) << "the round hurt nobody";
  const Files closed = player_files();
  save_expedition(game);
  EXPECT_EQ(player_files(), closed);
  EXPECT_EQ(member_on_disk(2).health, game.member(2).health);

  const ScenarioResult back = run_scenario("34");  // auxiliary menu, "CONTINUE SAVED GAME"
  EXPECT_EQ(back.mode, "graphics");
  EXPECT_EQ(back.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
  EXPECT_EQ(back.text(19, 5, 5), "ALICE");
  EXPECT_EQ(back.text(20, 5, 3), "BOB");
  EXPECT_TRUE(file_bytes("SAVE.RUN").empty());
}

// Continuing a party closed in the dungeon: the same members on the same square; closing
// again saves it again.
TEST_F(CloseScenario, ContinuingBringsAPartyClosedInTheDungeonBack) {
  run_scenario(kFormed + "1LL{CLOSE}");
  const Files first = player_files();
  ScenarioResult back;
  files_after("34", &back);
  EXPECT_EQ(back.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
  EXPECT_EQ(back.text(19, 5, 5), "ALICE");
  run_scenario("34{CLOSE}");
  EXPECT_EQ(player_files(), first);
}

// The party-killed ending is on the way to the group menu: a close there writes the dead
// home, as "(3) EXIT" would next.
TEST_F(CloseScenario, ClosingAtThePartyKilledEndingWritesTheDeadHome) {
  set_seed(kEncounterSeed);
  Member weak = sample_member("ALICE", "a");
  weak.health = 1;
  weak.agility = weak.stamina = weak.strength = 0;
  Member dead = sample_member("BOB", "b");
  dead.health = 0;
  write_roster({weak, dead});
  // One round kills the party (ALICE's option, BOB's, the confirmation).
  const std::string fighting = "FFY";
  ScenarioResult killed;
  const Files closed = files_after(kFormed + "1LLL" + fighting + "{CLOSE}", &killed);
  ASSERT_EQ(killed.text(10, 40, 32), "THE ENTIRE PARTY HAS BEEN KILLED");
  const Files own = files_after(kFormed + "1LLL" + fighting + " 3");
  EXPECT_EQ(closed, own);
  EXPECT_TRUE(closed.at("SAVE.RUN").empty());
  EXPECT_EQ(closed.at("CHAR.TXT")[53], 0);
}

// A recorded session that was closed ends with {CLOSE}: its replay saves the same party.
// (It starts from a saved party: a recording keeps no password.)
TEST_F(CloseScenario, ARecordedCloseReplaysToTheSameFiles) {
  run_scenario(kFormed + "1LL{CLOSE}");
  const Files start = folder();
  {
    ScriptedConsole source("34L{IDLE 3}L{CLOSE}");
    RecordingDevice recorder(source.device, "session.keys", 12 * 3600 + 30);
    Console console(recorder);
    EXPECT_EQ(run_game(console).status, 0);
  }
  const Files recorded = player_files();
  const std::string keys = read_text("session.keys");
  EXPECT_NE(keys.find("{CLOSE}"), std::string::npos) << keys;
  put_back(start);
  EXPECT_EQ(run_scenario(keys).status, 0);
  EXPECT_EQ(player_files(), recorded);
  EXPECT_NE(recorded.at("SAVE.RUN"), start.at("SAVE.RUN"));  // facing another way
}

}  // namespace
