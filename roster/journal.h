#pragma once
// The roster journal: the new contents of every roster file one operation changes (or its
// removal), written and synced before any of those files is touched. A complete journal
// found at start-up belongs to an operation that was cut short: applying it again finishes
// that operation; an incomplete one is from before any file changed and is discarded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorthane {

// The name is no level file name the level tools accept, nor a name the game writes.
inline constexpr const char* kJournalFile = "VORTHANE.JNL";

struct JournalEntry {
  std::string name;  // CHAR.TXT, STAT.TXT or SAVE.RUN
  bool remove = false;
  std::vector<uint8_t> bytes;  // the new contents (empty for a removal)
  bool operator==(const JournalEntry&) const = default;
};

// The journal's bytes: a mark, the entries, then the length and a checksum of all before.
std::vector<uint8_t> encode_journal(const std::vector<JournalEntry>& entries);
// The entries of a complete, undamaged journal naming only roster files; none otherwise.
std::optional<std::vector<JournalEntry>> decode_journal(const std::vector<uint8_t>& bytes);
// Replaces and removes the files the entries name, each atomically and synced.
void apply_journal(const std::vector<JournalEntry>& entries);
// At start-up: finishes or discards an operation cut short and removes the temporary files
// a killed write left behind.
void recover_roster_files();

}  // namespace vorthane
