#pragma once
// Scenario runs that organise a party from a roster and enter the town through the group
// menu, with the test catalogue as WEAPON.DAT and a fixed SEED.INF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/roster/scenario_helpers.h"
#include "tests/town/town_fixture.h"

namespace vorthane::testing {

inline constexpr int16_t kTestSeed = 1234;

class TownScenario : public ::testing::Test {
 protected:
  void SetUp() override;
  // Writes the members as records 1..n (password "p"), chosen in that order by `town`.
  void roster(std::vector<Member> members);
  // Runs the game from the title screen into the town menu, then types `keys`.
  ScenarioResult town(const std::string& keys) const;
  // The 79 bytes that CHAR.TXT holds for `m`.
  static Bytes record_of(const Member& m);

  TempDir dir_;
  std::string into_town_;
  std::vector<Member> members_;
};

// The member that `roster` writes, as the group menu holds it after choosing (out).
Member chosen(Member m);
// The same member back home after the group menu's EXIT (not out).
Member home(Member m);

}  // namespace vorthane::testing
