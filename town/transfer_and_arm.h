#pragma once
// The transfer-and-arm menu of one member: give items and gold, choose weapon and armour.
namespace vorthane {

struct Game;

// Runs the menu for party member `member` (1..party_size) on the text screen until E is
// chosen (or an empty slot is offered for transfer). Changes the party in memory only.
void transfer_and_arm(Game& game, int member);

// Whether the arming table lets a class put item number `item` (0..114) into its slot.
bool may_arm(float character_class, int item);

}  // namespace vorthane
