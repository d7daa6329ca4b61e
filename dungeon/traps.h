#pragma once
// The traps of the square events: the arrow trap, the spike trap, the pit, the teleporter
// and the inert values 14 to 20.
#include <optional>

#include "dungeon/dungeon_step.h"

namespace vorthane {

struct Game;

// The most teleporters one step may chain through. A level made only of teleporters (or of
// teleporters and rock) would otherwise move the party for ever; after this many hops the
// party stays on the teleporter it landed on.
inline constexpr int kMaxTeleportHops = 625;
// The most squares a teleporter draws while looking for one that is not solid rock.
inline constexpr int kMaxTeleportDraws = 625 * 16;

// Springs the trap `content` (10..20) on the party's square. Returns the next step, or
// nothing when a teleporter moved the party and the new square's event is to run.
std::optional<DungeonStep> spring_trap(Game& game, int content);

// Draws squares of the level until one is not solid rock and returns its offset; nothing
// when kMaxTeleportDraws draws found only rock.
std::optional<int> teleport_destination(Game& game);

}  // namespace vorthane
