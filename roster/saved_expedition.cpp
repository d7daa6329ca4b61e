// Continuing a saved expedition from SAVE.RUN.
#include "roster/saved_expedition.h"

#include "console/record_file.h"
#include "roster/roster_file.h"
#include "startup/flow.h"
#include "startup/seed_file.h"

namespace vorthane {

namespace {
constexpr int kOffsetAt = 0;
constexpr int kPartySizeAt = 8;
constexpr int kLevelAt = 9;
constexpr int kFacingAt = 10;
constexpr int kFirstMemberAt = 11;
}  // namespace

SavedExpedition read_saved_expedition() {
  RecordFile file(kSaveFile, kSaveRecordLength);
  file.read(1);
  SavedExpedition saved;
  saved.saved_offset = file.get_double(kOffsetAt);
  saved.saved_party_size = file.get_byte(kPartySizeAt);
  saved.saved_level = file.get_byte(kLevelAt);
  saved.saved_facing = file.get_byte(kFacingAt);
  if (saved.saved_party_size > kMaxPartySize) return {};
  for (int i = 1; i <= saved.saved_party_size; ++i) {
    int record = file.get_byte(kFirstMemberAt + i - 1);
    if (record < 1 || record > kMaxRoster) return {};
    saved.saved_member[static_cast<size_t>(i)] = record;
  }
  return saved;
}

void follow_deleted_record(int record, int moved_from) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(kSaveFile, bytes)) return;
  SavedExpedition saved = read_saved_expedition();
  bool changed = false;
  for (int i = 1; i <= saved.saved_party_size; ++i) {
    if (saved.saved_member[static_cast<size_t>(i)] == record) {
      delete_file(kSaveFile);  // one of its members is gone
      return;
    }
  }
  RecordFile file(kSaveFile, kSaveRecordLength);
  file.read(1);
  for (int i = 1; i <= saved.saved_party_size; ++i) {
    if (saved.saved_member[static_cast<size_t>(i)] == moved_from) {
      file.put_byte(kFirstMemberAt + i - 1, static_cast<float>(record));
      changed = true;
    }
  }
  if (changed) file.write(1);
}

// Until the dungeon can resume an expedition at its saved square, a saved party is rebuilt
// and handed to the group menu; its members stay out until they go home from there.
Entry continue_expedition(Game& game) {
  SavedExpedition saved = read_saved_expedition();
  game.party_size = saved.saved_party_size;
  for (int i = 1; i <= saved.saved_party_size; ++i) {
    read_member(game, saved.saved_member[static_cast<size_t>(i)], i);
  }
  delete_file(kSaveFile);
  if (game.party_size < 1) return Entry::kTitleScreen;
  renew_seed(game);
  return Entry::kGroupMenu;
}

}  // namespace vorthane
