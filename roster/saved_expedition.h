#pragma once
// SAVE.RUN: one 17-byte record holding the party's position and the roster record numbers
// of its members, in party order.
#include <array>

#include "roster/roster_transaction.h"
#include "startup/game.h"

namespace vorthane {

inline constexpr const char* kSaveFile = "SAVE.RUN";
inline constexpr int kSaveRecordLength = 17;

struct SavedExpedition {
  float saved_offset = 0;    // the party's square_offset
  int saved_party_size = 0;  // 0: no saved expedition
  int saved_level = 0;
  int saved_facing = 0;
  std::array<int, 7> saved_member{};  // saved_member[1..saved_party_size]: roster record numbers
};

// Reads record 1 of SAVE.RUN (created when missing; a missing or empty file holds no
// party). A damaged record that cannot be a saved party (a size above 6, a member outside
// 1..30 or named twice, a level outside 1..15, a facing outside 1..4) reads as none.
SavedExpedition read_saved_expedition();

// The special menu's "(S)ave game": SAVE.RUN and every member's roster record. The members
// stay out. The title screen follows.
void save_expedition(Game& game);

// Keeps a saved expedition pointing at the right records when a roster record is deleted
// and record `moved_from` takes its place `record`: a save naming the deleted character is
// given up, one naming the moved character follows it to its new number. The change joins
// the deletion's transaction.
void follow_deleted_record(RosterTransaction& transaction, int record, int moved_from);

}  // namespace vorthane
