#pragma once
// The roster files: CHAR.TXT, one 79-byte record per character, and STAT.TXT, the one-byte
// count of records in use. Each operation opens, uses and closes its file.
#include <string_view>

#include "roster/roster_transaction.h"
#include "startup/game.h"

namespace vorthane {

inline constexpr const char* kCharFile = "CHAR.TXT";
inline constexpr const char* kStatFile = "STAT.TXT";
inline constexpr int kCharRecordLength = 79;

// Reads CHAR.TXT record n into party slot p and sets its record_number to n. A record past
// the end of the file reads as zero bytes.
void read_member(Game& game, int record, int slot);
// Writes party slot p into CHAR.TXT record n; then rewrites STAT.TXT when roster_count
// differs from the count read at the last main-menu entry. The changes join `transaction`;
// the form without one makes them at once.
void write_member(Game& game, RosterTransaction& transaction, int record, int slot);
void write_member(Game& game, int record, int slot);

// Texts for the codes of class, race and sex. A code outside the table (only a damaged
// record holds one) reads as "UNDECIDED".
std::string_view class_name(float code);
std::string_view race_name(float code);
std::string_view sex_name(float code);

}  // namespace vorthane
