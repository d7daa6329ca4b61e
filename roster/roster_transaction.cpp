/*
 * Collects whole-file contents in entries_, one entry per file name, and touches the disk only in
 * commit. Later changes build on earlier ones because contents looks in entries_ before the disk.
 */
#include "roster/roster_transaction.h"

#include "console/record_file.h"

namespace vorthane {

std::vector<uint8_t> RosterTransaction::contents(const std::string& name) const {
  for (const JournalEntry& e : entries_) {
    if (e.name == name) return e.bytes;  // a removed file reads as empty
  }
  std::vector<uint8_t> bytes;
  read_file_bytes(name, bytes);
  return bytes;
}

// The reference lasts only until another entry is added, which may move the vector's elements.
JournalEntry& RosterTransaction::entry(const std::string& name) {
  for (JournalEntry& e : entries_) {
    if (e.name == name) return e;
  }
  entries_.push_back({name, false, {}});
  return entries_.back();
}

void RosterTransaction::replace(const std::string& name, std::vector<uint8_t> bytes) {
  JournalEntry& e = entry(name);
  e.remove = false;
  e.bytes = std::move(bytes);
}

// Starts from the gathered bytes, so several records put into one file all survive.
void RosterTransaction::put_record(const RecordFile& file, int record) {
  std::vector<uint8_t> bytes = contents(file.name());
  file.write_into(bytes, record);
  replace(file.name(), std::move(bytes));
}

void RosterTransaction::remove(const std::string& name) {
  JournalEntry& e = entry(name);
  e.remove = true;
  e.bytes.clear();
}

void RosterTransaction::commit() {
  std::vector<JournalEntry> entries = std::move(entries_);
  entries_.clear();
  // The journal must be complete before the first file changes and go only after the last.
  if (entries.size() > 1) write_file_atomically(kJournalFile, encode_journal(entries));
  apply_journal(entries);
  if (entries.size() > 1) delete_file(kJournalFile);
}

}  // namespace vorthane
