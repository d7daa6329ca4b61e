#pragma once
// Roster fixtures: characters written to CHAR.TXT and STAT.TXT the way the game writes
// them, and the bytes of single records.
#include <cstdint>
#include <string>
#include <vector>

#include "roster/member.h"
#include "tests/support/scenario.h"

namespace vorthane::testing {

using Bytes = std::vector<uint8_t>;

// A character with fixed numbers whose stored password no typed password gives.
Member sample_member(const std::string& name);
// The same with the stored form of the password typed as `typed`.
Member sample_member(const std::string& name, const std::string& typed);

// Writes records 1..n of CHAR.TXT and the count n into STAT.TXT.
void write_roster(const std::vector<Member>& members);
// Writes STAT.TXT holding `count` as the game does (one 128-byte block).
void write_count(int count);

// Record n of CHAR.TXT (79 bytes, zeros past the end of the file).
Bytes char_record(int n);
// The STAT.TXT count byte, or -1 when the file is missing.
int stored_count();

// A member as read back from record n.
Member member_on_disk(int n);

// A 12-character name, blank-padded.
std::string padded(const std::string& name);

}  // namespace vorthane::testing
