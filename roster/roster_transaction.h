#pragma once
// One roster operation's file changes, gathered and then made all at once: a killed
// process leaves the roster files as they were before the operation or as it left them,
// never a mix.
#include <cstdint>
#include <string>
#include <vector>

#include "console/record_file.h"
#include "roster/journal.h"

namespace vorthane {

class RosterTransaction {
 public:
  // A file's bytes as the operation sees them: changed so far, or on disk ({} if missing).
  std::vector<uint8_t> contents(const std::string& name) const;
  void replace(const std::string& name, std::vector<uint8_t> bytes);
  void remove(const std::string& name);
  // Record `record` of the file as the file's buffer holds it, the rest as the operation sees it.
  void put_record(const RecordFile& file, int record);
  // Makes the changes: one file is simply replaced; more go through the journal first.
  // Nothing is written when nothing changed. The transaction is empty afterwards.
  void commit();

 private:
  JournalEntry& entry(const std::string& name);
  std::vector<JournalEntry> entries_;
};

}  // namespace vorthane
