// The validator's rules, each shown failing on a small broken fixture with a message that
// names the file, the line, the level, the square and the rule.
#include <gtest/gtest.h>

#include "tests/dungeon/level_test_support.h"
#include "tools/levels/level_rules.h"

namespace vorthane::levels {
namespace {

using vorthane::testing::fixture;

// Keeps the order of the names, so levels[0] in a test is the first fixture named. A name given
// twice is read twice, which the duplicate test relies on.
std::vector<LevelSource> read_set(const std::vector<std::string>& names) {
  std::vector<LevelSource> levels;
  for (const std::string& name : names) levels.push_back(read_level_source(fixture(name)));
  return levels;
}

// Puts each finding on its own line. No findings give an empty string, so comparing with "" asks
// for a sound set and prints whatever was found when it is not.
std::string joined(const std::vector<Finding>& findings) {
  std::string all;
  for (const Finding& f : findings) all += format_finding(f) + "\n";
  return all;
}

TEST(LevelValidator, TheBaseFixturesAreSound) {
  // The catalogue size comes first and the level count second. Both are plain numbers, so swapping
  // them would still compile.
  ValidationOptions two{102, 2};
  EXPECT_EQ(joined(validate_levels(read_set({"base_level1", "base_level2"}), two)), "");
}

// One row of the table below: the sources to validate together, the options to validate them with,
// and the finding they must cause. The level count stands before the catalogue size here, the
// reverse of their order in ValidationOptions.
struct BrokenCase {
  std::vector<std::string> files;
  int level_count;
  int catalogue_size;
  std::string rule;
  std::string message;    // the start of one finding, after the fixture folder
  // Left empty when the fault breaks a single rule. The level without a way out sets it to
  // "stairs", because that fault is also reported by the stairs rule.
  std::string also = "";  // a second rule the fault breaks as well
};

TEST(LevelValidator, EachRuleCatchesItsBrokenFixture) {
  // Some rows use only sound fixtures and make the fault through the options. base_level1 alone
  // with a count of 1 turns its stairs down into stairs on the deepest level, while a count of 2
  // leaves level 2 undefined. A catalogue of 10 records makes base_level2's range 4-14 run past
  // the end.
  const BrokenCase cases[] = {
      {{"border_open", "base_level2"},
       2,
       102,
       "border",
       "border_open.txt:49: level 1, row 4, column 0: border: the WEST side of an edge square "
       "must be a wall"},
      {{"start_trapped", "base_level2"},
       2,
       102,
       "start",
       "start_trapped.txt:49: level 1, row 4, column 2: start: the party's starting square must "
       "be open floor without an event, found 'a'"},
      {{"stairs_down_unmatched", "base_level2"},
       2,
       102,
       "stairs",
       "stairs_down_unmatched.txt:51: level 1, row 3, column 3: stairs: stairs down, but level 2 "
       "has no stairs up on this square"},
      {{"base_level1", "stairs_up_unmatched"},
       2,
       102,
       "stairs",
       "stairs_up_unmatched.txt:45: level 2, row 6, column 7: stairs: stairs up, but level 1 has "
       "no stairs down on this square"},
      {{"base_level1"},
       1,
       102,
       "stairs",
       "base_level1.txt:47: level 1, row 5, column 3: stairs: stairs down on the deepest level "
       "lead below it and kill the party"},
      {{"elevator_over_rock", "base_level2"},
       2,
       102,
       "elevator",
       "base_level2.txt:47: level 2, row 5, column 1: elevator: solid rock where the elevator of "
       "level 1 lets the party out"},
      {{"base_level1", "sealed_pocket"},
       2,
       102,
       "reach",
       "sealed_pocket.txt:38: level 2, row 10, column 10: reach: a party here (on foot or "
       "teleported) cannot reach stairs, an elevator or an exit"},
      {{"base_level1", "one_way_pocket"},
       2,
       102,
       "reach",
       "one_way_pocket.txt:46: level 2, row 6, column 8: reach:"},
      {{"base_level1", "no_way_out"},
       2,
       102,
       "reach",
       "no_way_out.txt:2: level 2: reach: the level has no way out",
       "stairs"},
      {{"door_into_rock", "base_level2"},
       2,
       102,
       "rock",
       "door_into_rock.txt:49: level 1, row 4, column 3: rock: the EAST side is secret into "
       "solid rock; it must be a wall"},
      {{"base_level1", "range_outside"},
       2,
       102,
       "monsters",
       "range_outside.txt:5: level 2: monsters: the range 95-110 does not lie within the "
       "catalogue's records 1-102"},
      {{"base_level1", "base_level2"},
       2,
       10,
       "monsters",
       "base_level2.txt:5: level 2: monsters: the range 4-14 does not lie within the "
       "catalogue's records 1-10"},
      {{"base_level1", "range_guardian"},
       2,
       102,
       "monsters",
       "range_guardian.txt:5: level 2: monsters: the range 90-102 includes record 102"},
      {{"base_level1", "guardian"},
       2,
       50,
       "monsters",
       "guardian.txt:45: level 2, row 6, column 7: monsters: the fixed encounter meets record "
       "102, but the catalogue has only 50 records"},
      {{"base_level1", "range_weaker"},
       2,
       102,
       "monster-depth",
       "range_weaker.txt:5: level 2: monster-depth: the range 1-6 is weaker than level 1's 1-8"},
      {{"base_level1", "name_taken"},
       2,
       102,
       "file-name",
       "name_taken.txt:4: level 2: file-name: level 1 already uses the file name 'ONE.DAT'"},
      {{"base_level1", "name_game_file"},
       2,
       102,
       "file-name",
       "name_game_file.txt:4: level 2: file-name: 'WEAPON.DAT' is the name of another file"},
      {{"base_level1"},
       2,
       102,
       "levels",
       "(level set): level 2: levels: no source defines "
       "level 2"},
  };
  for (const BrokenCase& c : cases) {
    std::vector<Finding> findings =
        validate_levels(read_set(c.files), ValidationOptions{c.catalogue_size, c.level_count});
    std::string all = joined(findings);
    // Searches within the joined text, because each line begins with the path of the fixture
    // folder, which depends on where the source tree is.
    EXPECT_NE(all.find(c.message), std::string::npos) << all << "wanted: " << c.message;
    // The check also runs the other way: a finding from a rule the row does not name fails the
    // test, so a fixture must not break further rules by accident.
    for (const Finding& f : findings) {
      EXPECT_TRUE(f.rule == c.rule || f.rule == c.also) << format_finding(f);
    }
  }
}

TEST(LevelValidator, ADuplicatedLevelIsRefused) {
  // A count of 1 means that no finding about a missing level 2 is added. base_level1's stairs down
  // are still reported as being on the deepest level, so the test looks for its message instead of
  // expecting a single finding.
  std::vector<Finding> findings =
      validate_levels(read_set({"base_level1", "base_level1"}), ValidationOptions{102, 1});
  EXPECT_NE(joined(findings).find("levels: level 1 is also defined in"), std::string::npos);
}

// The text form writes a boundary once, so its copies can only differ through a one-way
// mark; the rule still guards the compiled map.
TEST(LevelValidator, BoundaryCopiesMustAgreeUnlessMarkedOneWay) {
  std::vector<LevelSource> levels = read_set({"base_level1", "base_level2"});
  int here = square_offset(4, 2);
  // Changes only this square's copy of the boundary. The square to the north still holds an open
  // side, which is the disagreement the rule looks for.
  levels[0].map.set_side(here, kNorth, side_value::kDoor);
  std::string all = joined(validate_levels(levels, ValidationOptions{102, 2}));
  EXPECT_NE(all.find("base_level1.txt:48: level 1, row 4, column 2: boundary: the NORTH side is "
                     "door but the square beyond sees open; a boundary that differs must be "
                     "marked one-way"),
            std::string::npos)
      << all;
  // The mark is set from both squares, on the north side of (4,2) and on the south side of (5,2),
  // since the boundary belongs to both. The door and the open side stay as they were, yet the set
  // is then sound.
  levels[0].mark_one_way(here, kNorth);
  levels[0].mark_one_way(neighbour(here, kNorth), kSouth);
  EXPECT_EQ(joined(validate_levels(levels, ValidationOptions{102, 2})), "");
}

// A teleporter throws the party elsewhere, so a corridor is not walked through one; the
// teleporter square itself needs no way out.
TEST(LevelValidator, TeleportersAreNotWalkedThrough) {
  std::vector<LevelSource> levels = read_set({"base_level1", "base_level2"});
  // A reference, so the edits below change the set that is passed to the validator.
  LevelMap& map = levels[1].map;
  // base_level2's corridor runs east from (6,4) to (6,7); a teleporter at (6,5) cuts off the
  // two squares beyond it.
  map.set_content(square_offset(6, 5), content_value::kTeleporter);
  std::vector<Finding> findings = validate_levels(levels, ValidationOptions{102, 2});
  // Exactly two findings: (6,6) and (6,7) are cut off, while the teleporter at (6,5) is not
  // reported itself. The size has to be asserted before the elements are read.
  ASSERT_EQ(findings.size(), 2u) << joined(findings);
  EXPECT_EQ(findings[0].column, 6);
  EXPECT_EQ(findings[1].column, 7);
  // The teleporter moves to the corridor's far end, where nothing lies beyond it. Emptying (6,5)
  // joins (6,6) to the way out again, so no finding may remain.
  map.set_content(square_offset(6, 7), content_value::kTeleporter);
  map.set_content(square_offset(6, 5), content_value::kEmpty);
  EXPECT_EQ(joined(validate_levels(levels, ValidationOptions{102, 2})), "");
}

}  // namespace
}  // namespace vorthane::levels
