// Spells on the position and the map: LOCAT's screen, TELEP at random and to typed values,
// and WALL and DISIN on both copies of the boundary ahead.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "spells/spell_effects.h"
#include "tests/spells/spell_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

class Position : public SpellTest {
 protected:
  Expedition& expedition() { return game().expedition; }
  void start_square() {
    expedition().dungeon_level = kStartLevel;
    expedition().square_offset = kStartOffset;
    expedition().facing = kStartFacing;
  }
};

TEST_F(Position, LocatAtTheStartSquare) {
  // keys() builds a new game, so it has to come before caster() and start_square(). The X answers
  // LOCAT's wait for a key. The position text is read from the screen saved at that wait, since
  // the message area is blank again afterwards.
  keys("X");
  caster(1, kBardClass, 1);
  start_square();
  CastOutcome out = cast_typed(1, "LOCATE");
  EXPECT_EQ(out.spell_units, 60);
  EXPECT_EQ(out.result, SpellResult::kNone);
  ASSERT_EQ(sc_->device.key_waits.size(), 1u);
  EXPECT_EQ(waiting_at(6, 45, 8)[0], "POSITION");
  EXPECT_EQ(waiting_at(8, 42, 15)[0], "LEVEL      : 1 ");
  EXPECT_EQ(waiting_at(9, 42, 15)[0], "HORIZONTAL : 2 ");
  EXPECT_EQ(waiting_at(10, 42, 15)[0], "VERTICAL   : 4 ");
  EXPECT_EQ(waiting_at(11, 42, 17)[0], "DIRECTION  : EAST");
  EXPECT_EQ(waiting_at(14, 45, 11)[0], "(HIT A KEY)");
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(at(r, 31, 48), std::string(48, ' ')) << r;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Values beyond one million either
// way are cut to that limit, which keeps the later conversion and the offset arithmetic within an
// int.
TEST(TypedValue, RoundedAndKeptWithinAnInt) {
  const struct {
    float typed;
    int whole;
  } cases[] = {{2.5f, 3},        {2.4f, 2},          {-2.5f, -3}, {0, 0},
               {1e38f, 1000000}, {-1e38f, -1000000}, {16, 16},    {24.5f, 25}};
  for (const auto& c : cases) EXPECT_EQ(whole_typed_value(c.typed), c.whole) << c.typed;
}

// The offset is 5 x horizontal + 125 x vertical, with no check against the grid: 30 and 0 give
// 150, the same as column 5 of row 1, and 2 and 25 give 3135, past the last square. Levels 0 and
// 16 are taken as typed. An X is not accepted as a level, so that row needs one more answer.
TEST_F(Position, TelepToTypedValues) {
  const struct {
    std::string keys;
    int level, offset;
  } cases[] = {
      {"2{ENTER}30{ENTER}0{ENTER}", 2, 150},
      {"0{ENTER}2{ENTER}4{ENTER}", 0, 510},
      {"16{ENTER}2{ENTER}4{ENTER}", 16, 510},
      {"1{ENTER}2{ENTER}25{ENTER}", 1, 3135},
      {"2.5{ENTER}1.5{ENTER}-0.4{ENTER}", 3, 10},
      {"X{ENTER}1{ENTER}1E30{ENTER}-1E30{ENTER}", 1, 5 * 1000000 - 125 * 1000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    keys(c.keys);
    caster(1, kWizardClass, 7, 100);
    start_square();
    // With no monsters present TELEP asks for its values and leaves the facing alone; with a group
    // present it draws the square and the facing instead.
    group(0, 3);
    CastOutcome out = cast_typed(1, "TELEPORT");
    EXPECT_EQ(out.spell_units, 245);
    EXPECT_EQ(out.result, SpellResult::kPartyMoved);
    EXPECT_EQ(expedition().dungeon_level, c.level);
    EXPECT_EQ(expedition().square_offset, c.offset);
    EXPECT_EQ(expedition().facing, kEast);
    EXPECT_EQ(at(1, 45, 8), "OPTIONS:");
  }
}

TEST_F(Position, TelepPrompts) {
  keys("2{ENTER}30{ENTER}0{ENTER}");
  caster(1, kWizardClass, 7, 100);
  cast_typed(1, "TELEP");
  // A screen is saved at every wait for a key, so back() is the last one, when all three answers
  // stand on the screen together. The live screen is checked below to show that the prompts are
  // wiped afterwards.
  EXPECT_EQ(waiting_at(5, 35, 9).back(), "LEVEL ? 2");
  EXPECT_EQ(waiting_at(6, 35, 15).back(), "HORIZONTAL ? 30");
  EXPECT_EQ(waiting_at(7, 35, 12).back(), "VERTICAL ? 0");
  EXPECT_EQ(at(5, 35, 9), std::string(9, ' '));
}

TEST_F(Position, TelepInCombatLandsOffRockAndLeavesTheGroup) {
  caster(1, kWizardClass, 7, 100);
  start_square();
  // Solid rock everywhere but two squares.
  for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
    expedition().map.set_content(offset, content_value::kSolidRock);
  }
  expedition().map.set_content(510, content_value::kEmpty);
  expedition().map.set_content(1000, content_value::kEmpty);
  MonsterGroup& g = group(3, 2);
  g.experience_total = 300;
  Random probe = after_failure_roll();
  int landed = 0;
  // Repeats the spell's own search: a number from 1 to 625 becomes an offset from 0 to 3120, and
  // squares of solid rock are drawn again. Only 103, giving 510, and 201, giving 1000, end the
  // loop. The facing is drawn after the square, so this order matters.
  do {
    landed = static_cast<int>(5 * probe.random_between(1, 625) - 5);
  } while (landed != 510 && landed != 1000);
  auto facing = static_cast<int>(probe.random_between(1, 4));
  CastOutcome out = cast_typed(1, "TELEP");
  EXPECT_EQ(out.result, SpellResult::kPartyMoved);
  EXPECT_EQ(expedition().square_offset, landed);
  EXPECT_EQ(expedition().facing, facing);
  EXPECT_EQ(expedition().dungeon_level, 1);
  EXPECT_EQ(g.count, 0);
  EXPECT_EQ(pauses(), 1);
  // Equal states show that the spell made exactly the predicted draws, with none extra for
  // rejected squares or for the group.
  EXPECT_EQ(game().random.state(), probe.state());
}

TEST(FacingBack, TheSideThatLooksBack) {
  EXPECT_EQ(facing_back(kNorth), kSouth);
  EXPECT_EQ(facing_back(kEast), kWest);
  EXPECT_EQ(facing_back(kSouth), kNorth);
  EXPECT_EQ(facing_back(kWest), kEast);
}

TEST_F(Position, WallAndDisinChangeBothSides) {
  const struct {
    int facing, neighbour, back;
  } cases[] = {
      {kNorth, 1135, kSouth}, {kEast, 1015, kWest}, {kSouth, 885, kNorth}, {kWest, 1005, kEast}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facing);
    caster(1, kWizardClass, 6, 100);
    expedition().square_offset = 1010;  // row 8, column 2
    expedition().facing = c.facing;
    // Each boundary is stored twice, once in each square beside it. The two copies start with
    // different values, so a spell that changed just one of them would be caught.
    expedition().map.set_side(1010, c.facing, side_value::kDoor);
    expedition().map.set_side(c.neighbour, c.back, side_value::kSecretDoor);
    MonsterGroup& g = group(2, 1);
    g.experience_total = 200;

    CastOutcome out = cast_typed(1, "WALL UP");
    EXPECT_EQ(out.result, SpellResult::kMapChanged);
    EXPECT_EQ(out.spell_units, 325);
    EXPECT_EQ(expedition().map.side(1010, c.facing), side_value::kWall);
    EXPECT_EQ(expedition().map.side(c.neighbour, c.back), side_value::kWall);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.experience_total, 0);

    // This runs on the walls WALL has just made, with the group already gone. The units start from
    // 6 x 100 = 600 again, and 360 of them are spent.
    out = cast_typed(1, "DISINTEGRATE");
    EXPECT_EQ(out.result, SpellResult::kMapChanged);
    EXPECT_EQ(out.spell_units, 240);
    EXPECT_EQ(expedition().map.side(1010, c.facing), side_value::kOpen);
    EXPECT_EQ(expedition().map.side(c.neighbour, c.back), side_value::kOpen);
    EXPECT_EQ(at(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
  }
}

// Squares without a neighbour on the side faced. Offsets 120 and 3000 guard against running on
// into the next row: 120 + 5 is column 0 of row 1, and 3000 - 5 is column 24 of row 23, both real
// squares that must stay unchanged.
TEST_F(Position, AtTheGridsEdgeOnlyTheOwnSquare) {
  const struct {
    int offset, facing;
  } cases[] = {{3120, kNorth}, {3120, kEast}, {0, kSouth}, {0, kWest}, {120, kEast}, {3000, kWest}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    caster(1, kWizardClass, 6, 100);
    for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
      for (int d = kNorth; d <= kWest; ++d) expedition().map.set_side(offset, d, side_value::kDoor);
    }
    expedition().square_offset = c.offset;
    expedition().facing = c.facing;
    // Comparing the whole map, with one byte altered in the copy, shows that no other square was
    // touched. The byte for a side lies at the square's offset plus the facing.
    std::array<uint8_t, kMapBytes> expected = expedition().map.bytes();
    expected[static_cast<size_t>(c.offset + c.facing)] = side_value::kOpen;
    cast_typed(1, "DISIN");
    EXPECT_EQ(expedition().map.bytes(), expected);
  }
}

}  // namespace
