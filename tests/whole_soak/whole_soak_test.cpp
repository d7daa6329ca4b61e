// The whole game under seeded random keys, each run in a folder of its own, with the roster
// files and the party checked afterwards. VORTHANE_SOAK_RUNS and VORTHANE_SOAK_KEYS make the
// run longer (the short one here is what CI runs); VORTHANE_SOAK_SEED with the Replay test
// repeats one run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/support/scenario.h"
#include "tests/whole_soak/soak_driver.h"

using namespace vorthane;
using namespace vorthane::soak;

namespace {

long number_from_env(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

struct Totals {
  long keys = 0;
  int starts = 0;
  int deepest = 0;
  std::map<std::string, long> seen;
};

void soak_one(uint32_t seed, long keys, Totals& totals) {
  // The game syncs every roster write; a folder in memory keeps the disk from setting the pace
  // of a soak that is about the game's logic.
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 0);
  vorthane::testing::TempDir dir;
  vorthane::testing::install_game_data();
  SoakRun run = run_soak(seed, keys);
  totals.keys += run.keys;
  totals.starts += run.starts;
  totals.deepest = std::max(totals.deepest, run.deepest_level);
  for (const auto& [kind, n] : run.seen) totals.seen[kind] += n;
  std::printf("seed %u: %ld keys, %d starts, deepest level %d, %zu faults\n", seed, run.keys,
              run.starts, run.deepest_level, run.faults.size());
  std::string faults;
  for (const std::string& fault : run.faults) faults += "\n  " + fault;
  EXPECT_TRUE(run.faults.empty()) << "seed " << seed << " after " << run.keys << " keys:" << faults
                                  << "\nreplay: " << replay_command(seed, keys);
  EXPECT_EQ(run.keys, keys) << "seed " << seed;
}

void print(const Totals& totals, long runs) {
  std::printf("soak: %ld runs, %ld keys, %d program starts, deepest level %d\n  screens asking:",
              runs, totals.keys, totals.starts, totals.deepest);
  for (const auto& [kind, n] : totals.seen) std::printf(" %s %ld", kind.c_str(), n);
  std::printf("\n");
}

}  // namespace

TEST(WholeSoak, SeededRunsKeepTheRosterSound) {
  long runs = number_from_env("VORTHANE_SOAK_RUNS", 3);
  long keys = number_from_env("VORTHANE_SOAK_KEYS", 2500);
  long first = number_from_env("VORTHANE_SOAK_FIRST_SEED", 1);
  Totals totals;
  for (long seed = first; seed < first + runs; ++seed) {
    soak_one(static_cast<uint32_t>(seed), keys, totals);
  }
  print(totals, runs);
}

TEST(WholeSoak, Replay) {
  long seed = number_from_env("VORTHANE_SOAK_SEED", 0);
  if (seed == 0) GTEST_SKIP() << "set VORTHANE_SOAK_SEED (and VORTHANE_SOAK_KEYS) to replay a run";
  Totals totals;
  soak_one(static_cast<uint32_t>(seed), number_from_env("VORTHANE_SOAK_KEYS", 2500), totals);
  print(totals, 1);
}
