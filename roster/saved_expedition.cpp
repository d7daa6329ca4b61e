// Saving an expedition to SAVE.RUN and continuing it.
#include "roster/saved_expedition.h"

#include <cmath>

#include "console/record_file.h"
#include "dungeon/exploration.h"
#include "dungeon/message_area.h"
#include "roster/roster_file.h"
#include "startup/flow.h"
#include "startup/seed_file.h"

namespace vorthane {

namespace {
constexpr int kOffsetAt = 0;
constexpr int kPartySizeAt = 8;
constexpr int kSavedLevelAt = 9;
constexpr int kFacingAt = 10;
constexpr int kFirstMemberAt = 11;
}  // namespace

SavedExpedition read_saved_expedition() {
  RecordFile file(kSaveFile, kSaveRecordLength);
  file.read(1);
  SavedExpedition saved;
  saved.saved_offset = file.get_double(kOffsetAt);
  saved.saved_party_size = file.get_byte(kPartySizeAt);
  saved.saved_level = file.get_byte(kSavedLevelAt);
  saved.saved_facing = file.get_byte(kFacingAt);
  if (saved.saved_party_size == 0) return {};
  if (saved.saved_party_size > kMaxPartySize) return {};
  if (saved.saved_level < 1 || saved.saved_level > kLevelCount) return {};
  if (saved.saved_facing < kNorth || saved.saved_facing > kWest) return {};
  for (int i = 1; i <= saved.saved_party_size; ++i) {
    int record = file.get_byte(kFirstMemberAt + i - 1);
    if (record < 1 || record > kMaxRoster) return {};
    for (int j = 1; j < i; ++j) {
      if (saved.saved_member[static_cast<size_t>(j)] == record) return {};
    }
    saved.saved_member[static_cast<size_t>(i)] = record;
  }
  return saved;
}

void save_expedition(Game& game) {
  const Expedition& e = game.expedition;
  RecordFile file(kSaveFile, kSaveRecordLength);  // the buffer starts as 17 zero bytes
  file.put_byte(kPartySizeAt, static_cast<float>(game.party_size));
  file.put_double(kOffsetAt, e.square_offset);
  file.put_byte(kFacingAt, static_cast<float>(e.facing));
  file.put_byte(kSavedLevelAt, static_cast<float>(e.dungeon_level));
  // SAVE.RUN and the members' records stand or fall together.
  RosterTransaction transaction;
  for (int i = 1; i <= game.party_size; ++i) {
    int record = game.member(i).record_number;
    file.put_byte(kFirstMemberAt + i - 1, static_cast<float>(record));
    write_member(game, transaction, record, i);
  }
  transaction.put_record(file, 1);
  transaction.commit();
}

void follow_deleted_record(RosterTransaction& transaction, int record, int moved_from) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(kSaveFile, bytes)) return;
  SavedExpedition saved = read_saved_expedition();
  bool changed = false;
  for (int i = 1; i <= saved.saved_party_size; ++i) {
    if (saved.saved_member[static_cast<size_t>(i)] == record) {
      transaction.remove(kSaveFile);  // one of its members is gone
      return;
    }
  }
  RecordFile file(kSaveFile, kSaveRecordLength);
  file.read_from(bytes, 1);
  for (int i = 1; i <= saved.saved_party_size; ++i) {
    if (saved.saved_member[static_cast<size_t>(i)] == moved_from) {
      file.put_byte(kFirstMemberAt + i - 1, static_cast<float>(record));
      changed = true;
    }
  }
  if (!changed) return;
  file.write_into(bytes, 1);
  transaction.replace(kSaveFile, std::move(bytes));
}

namespace {

// The saved offset as a square offset. One that is not a whole number in 0..3120 (only a
// damaged file holds one) names no square, so the position check kills the party there.
int saved_square(float offset) {
  if (!(offset >= 0 && offset <= kLastSquareOffset) || offset != std::floor(offset)) return -1;
  return static_cast<int>(offset);
}

}  // namespace

// The party goes back into the dungeon at its saved square; continuing again finds nothing.
Entry continue_expedition(Game& game) {
  SavedExpedition saved = read_saved_expedition();
  Expedition& e = game.expedition;
  game.party_size = saved.saved_party_size;
  if (saved.saved_party_size > 0) {
    e.square_offset = saved_square(saved.saved_offset);
    e.facing = saved.saved_facing;
    e.dungeon_level = saved.saved_level;
    for (int i = 1; i <= saved.saved_party_size; ++i) {
      read_member(game, saved.saved_member[static_cast<size_t>(i)], i);
    }
  }
  RosterTransaction transaction;
  transaction.remove(kSaveFile);
  transaction.commit();
  if (saved.saved_party_size < 1) return Entry::kTitleScreen;
  renew_seed(game);
  game.console.select_graphics();
  game.console.clear();
  e.drawing_colour = 1;
  print_options(game.console);
  return resume_expedition(game);
}

}  // namespace vorthane
