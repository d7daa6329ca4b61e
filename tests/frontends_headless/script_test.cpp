/*
 * Checks key scripts in both directions: text parsed into steps, and a played session written back
 * as text that plays the same again. The recording tests put a RecordingDevice between a scripted
 * source and the Console, play, and let the inner scope end before session.keys is read. The
 * record then drives a fresh run, whose readings or screen rows must equal the first. Files the
 * first game wrote are removed in between, so that the replay starts from the same state. The last
 * test checks the exact virtual clock that such comparisons lean on.
 */
#include "frontends/headless/script.h"

#include <gtest/gtest.h>

#include "frontends/common/recording_device.h"
#include "frontends/common/run_game.h"
#include "tests/support/scenario.h"

using namespace vorthane;
using namespace vorthane::testing;

TEST(Script, ParsesKeysAndActions) {
  auto steps = parse_script(
      "a{ENTER}\n{F10}{CODE 200}{SCAN 120}{LBRACE}{IDLE 3}{CLOCK 01:02:03}{DUMP x}"
      "{CLOSE}");
  // The newline after {ENTER} gives no step of its own.
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps[0].key, (Key{'a', 0}));
  EXPECT_EQ(steps[1].key, (Key{13, 0}));
  // A key without a character has 0 first and its scan code second; F10 is 68.
  EXPECT_EQ(steps[2].key, (Key{0, 68}));
  EXPECT_EQ(steps[3].key, (Key{200, 0}));
  EXPECT_EQ(steps[4].key, (Key{0, 120}));
  EXPECT_EQ(steps[5].key, (Key{'{', 0}));
  EXPECT_EQ(steps[6].kind, ScriptStep::kIdle);
  EXPECT_EQ(steps[6].count, 3);
  // 1 * 3600 + 2 * 60 + 3 = 3723 seconds since midnight.
  EXPECT_EQ(steps[7].time, 3723);
  EXPECT_EQ(steps[8].name, "x");
  EXPECT_EQ(steps[9].kind, ScriptStep::kClose);
  // In turn: an unknown name, an argument where none belongs, a code above 255, an hour above 23,
  // a negative count, a brace left open, and a dump name that leaves the folder.
  for (const char* bad : {"{NOPE}", "{CLOSE 1}", "{CODE 256}", "{CLOCK 25:00:00}", "{IDLE -1}",
                          "abc{ENTER", "{DUMP ../x}"}) {
    EXPECT_THROW(parse_script(bad), ScriptError) << bad;
  }
}

TEST(Script, EveryKeyWritesBackAsItself) {
  // Several of these cannot stand in a script as themselves: a bare { opens an action, a newline
  // is skipped, and {0, 72} has no character at all.
  for (Key key : {Key{'a', 0}, Key{'{', 0}, Key{13, 0}, Key{27, 0}, Key{8, 0}, Key{1, 0},
                  Key{255, 0}, Key{0, 72}, Key{0, 59}, Key{0, 133}, Key{' ', 0}, Key{0, 0}}) {
    auto steps = parse_script(script_key(key));
    ASSERT_EQ(steps.size(), 1u) << script_key(key);
    EXPECT_EQ(steps[0].key, key) << script_key(key);
  }
}

namespace {

std::string read_all(const std::string& name) {
  auto bytes = file_bytes(name);
  return std::string(bytes.begin(), bytes.end());
}

// A polling loop that reads the clock every pass, as the dungeon does.
std::vector<std::string> poll_loop(Console& c) {
  std::vector<std::string> seen;
  for (int pass = 0; pass < 8; ++pass) {
    // Each pass adds two entries, the clock at an even index and the key or "-" at the odd one
    // after it.
    seen.push_back(c.time_of_day());
    auto key = c.poll_key();
    seen.push_back(key ? script_key(*key) : "-");
    c.wait_pass(0.7);
  }
  return seen;
}

constexpr double kReplayStart = 12 * 3600 + 30;  // the headless default, 12:00:30

}  // namespace

TEST(Recording, KeysIdlePollsAndClockReadingsReplayExactly) {
  TempDir dir;
  std::vector<std::string> played;
  {
    // The eight passes meet two empty polls, A, an empty poll, F1, an empty poll, b and an empty
    // poll. A therefore comes in the third pass, at index 2 * 2 + 1 = 5. {IDLE 9} outlasts the
    // loop, so the script does not run out inside it.
    ScriptedConsole source("{IDLE 2}A{CLOCK 10:00:05}{IDLE 1}{F1}{IDLE 1}b{IDLE 9}", "09:00:00");
    // The recorder is told the clock the replay will start with, not the session's 09:00:00, so
    // the record itself has to carry the difference.
    RecordingDevice recorder(source.device, "session.keys", kReplayStart);
    Console console(recorder);
    played = poll_loop(console);
  }
  ScriptedConsole replay(read_all("session.keys"));
  std::vector<std::string> replayed = poll_loop(replay.console);
  EXPECT_EQ(replayed, played);
  EXPECT_EQ(played[0], "09:00:00");
  EXPECT_EQ(played[5], "A");
}

TEST(Recording, ARecordedGameReplaysToTheSameScreenAndFiles) {
  TempDir dir;
  install_game_data();
  std::vector<std::string> rows;
  {
    ScriptedConsole source("x{UP}1", "09:00:00");
    RecordingDevice recorder(source.device, "session.keys", kReplayStart);
    Console console(recorder);
    EXPECT_EQ(run_game(console).status, 0);
    for (int r = 1; r <= kRows; ++r) rows.push_back(screen_row(console.screen(), r));
  }
  auto seed = file_bytes("SEED.INF");
  // Without this the comparison below could pass on the file the first game left.
  std::remove("SEED.INF");
  std::remove("STAT.TXT");
  ScenarioResult replay = run_scenario(read_all("session.keys"));
  EXPECT_EQ(replay.rows, rows);
  EXPECT_EQ(file_bytes("SEED.INF"), seed);
}

TEST(Recording, TheKeyThatSkipsTheLaunchersPictureIsLeftOut) {
  TempDir dir;
  install_game_data();
  // Holds the picture as a real display does: waits, and drops the key that ends the wait.
  struct HoldingDevice : HeadlessDevice {
    using HeadlessDevice::HeadlessDevice;
    // The qualified call goes straight to Device and passes by whatever HeadlessDevice does for a
    // hold.
    void hold(double seconds) override { Device::hold(seconds); }
  };
  std::vector<std::string> rows;
  {
    HoldingDevice source(parse_script("{IDLE 3}1"), 9 * 3600, "dump");
    RecordingDevice recorder(source, "session.keys", kReplayStart);
    Console console(recorder);
    run_game(console, "PICTURE.EXE", 2.0);
    for (int r = 1; r <= kRows; ++r) rows.push_back(screen_row(console.screen(), r));
  }
  EXPECT_NE(rows[14].find("CREATE CHARACTERS"), std::string::npos);  // "1" only skipped
  for (const char* name : {"STAT.TXT", "SEED.INF"}) std::remove(name);
  // The replay has no such hold, so a recorded "1" would choose from the menu and the rows would
  // differ.
  ScenarioResult replay = run_scenario(read_all("session.keys"));
  EXPECT_EQ(replay.rows, rows);
}

TEST(Recording, PasswordsAreRecordedAsStandInsThatStillReplay) {
  TempDir dir;
  install_game_data();
  // Create a character with a password, then choose it with the same password.
  const std::string script = "1ALICE{ENTER}zqxv7{ENTER}1m12ALICE{ENTER}1{ENTER}zqxv7{ENTER}";
  std::vector<std::string> rows;
  {
    ScriptedConsole source(script);
    RecordingDevice recorder(source.device, "session.keys", kReplayStart);
    Console console(recorder);
    run_game(console);
    for (int r = 1; r <= kRows; ++r) rows.push_back(screen_row(console.screen(), r));
  }
  std::string screen;
  for (const std::string& row : rows) screen += row;
  // Shows that the recorded game itself accepted the password the second time.
  EXPECT_EQ(screen.find("INVALID PASSWORD"), std::string::npos);
  std::string record = read_all("session.keys");
  EXPECT_EQ(record.find("zqxv7"), std::string::npos) << record;
  EXPECT_NE(record.find("ALICE"), std::string::npos);
  // CHAR.TXT must go too, or the replay would find the ALICE created with the real password.
  for (const char* name : {"CHAR.TXT", "STAT.TXT", "SEED.INF"}) std::remove(name);
  ScenarioResult replay = run_scenario(record);
  // Equal rows need both entries of the password to be replaced alike; otherwise the replay would
  // refuse the second one.
  EXPECT_EQ(replay.rows, rows);
}

// Every second of the virtual clock holds the same number of 0.1 s passes, whatever the
// second: the dungeon's regeneration counts passes within a second.
TEST(HeadlessClock, TenthsOfASecondAddUpExactly) {
  // 86399 is 23:59:59, where the tenth pass wraps the clock to 0.
  for (double start : {0.0, 43260.0, 43291.0, 86399.0}) {
    HeadlessDevice device({}, start, "screen");
    for (int pass = 0; pass < 10; ++pass) {
      EXPECT_EQ(static_cast<long>(device.time_of_day()), static_cast<long>(start)) << start;
      device.sleep(0.1, true);
    }
    const double expected = start + 1 >= 86400 ? start + 1 - 86400 : start + 1;
    // Exact on purpose: ten plain additions of 0.1 to 0.0 give 0.9999999999999999, which would
    // still be the old second.
    EXPECT_EQ(device.time_of_day(), expected) << start;
  }
  HeadlessDevice day({}, 43200, "screen");
  // 600000 steps of 0.00025 s are 150 s, so 43200 becomes 43350 with no rounding gathered on the
  // way.
  for (int step = 0; step < 6000 * 100; ++step) day.sleep(0.00025, false);  // 100 pauses
  EXPECT_EQ(day.time_of_day(), 43350.0);
}
