#pragma once
// A game folder with a roster of five, and PROGRAM run on it as a separate process that a
// test can kill, starve of disk or lock out.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "tests/roster/roster_fixture.h"

namespace vorthane::testing {

// The roster files as the game sees them; a missing or empty file (the game creates files
// empty when it opens them) is absent from the map.
using RosterSet = std::map<std::string, Bytes>;
RosterSet roster_set();

// The game data, and ANN, BOB, CAROL, DAVE, EVE (password "pw") in records 1-5. ANN is
// wounded; EVE is out on an expedition saved in SAVE.RUN.
void install_roster_world();

struct ProgramEnd {
  bool killed = false;  // ended by SIGKILL
  int status = -1;      // the exit status when not killed
  std::string err;      // standard error
};

struct ProgramRun {
  std::string keys;
  std::vector<std::string> environment;  // NAME=VALUE pairs added for the run
  long kill_after_micros = -1;           // when >= 0, the test kills the run after this long
  bool as_nobody = false;                // drop root to the nobody user first
  std::string program{};                 // the PROGRAM to run, when not the built one
};

// Runs PROGRAM headless in the current folder.
ProgramEnd run_program(const ProgramRun& run);
ProgramEnd run_program(const std::string& keys);

// The files left where nothing should be: a journal or temporary files.
std::vector<std::string> leftovers();

// Every file the game may change, SEED.INF included, to start each run from the same place.
using Snapshot = std::map<std::string, Bytes>;
Snapshot snapshot();
void restore(const Snapshot& s);

// No name twice among CHAR.TXT records 1..count.
void expect_everyone_once(const RosterSet& set);

// A roster operation through the whole program, from the roster world.
struct Operation {
  const char* name;
  std::string keys;
  std::vector<std::string> earlier;  // scripts ending after each earlier operation of the run
};
const std::vector<Operation>& operations();
// The operation's name as a test name (blanks become underscores).
std::string operation_test_name(size_t operation);

}  // namespace vorthane::testing
