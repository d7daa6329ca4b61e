/*
 * Packs a set of roster file changes into one checksummed block of bytes, unpacks it again and
 * replays it on disk. Decoding tests the mark, length and checksum before it parses an entry, and
 * one bad entry rejects the whole block, so a damaged journal changes no roster file. Entries hold
 * whole contents or a removal, never a difference, so recovery can replay them over files that
 * were already changed.
 */
#include "roster/journal.h"

#include "console/record_file.h"
#include "roster/roster_file.h"
#include "roster/saved_expedition.h"
#include "startup/seed_file.h"

namespace vorthane {

namespace {

constexpr uint8_t kMark[4] = {'V', 'J', 'N', '1'};
constexpr size_t kTrailer = 8;  // length and checksum, 32 bits each
constexpr size_t kMaxEntries = 8;
constexpr size_t kMaxFileSize = 1 << 20;  // far above the largest roster file

// Lowest byte first: 0x01020304 is stored as 04 03 02 01.
void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Does no bounds check; the caller must know that four bytes exist from `at` on.
uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
  return value;
}

// FNV-1a: enough to tell a torn or damaged journal from a whole one.
uint32_t checksum(const std::vector<uint8_t>& bytes, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) {
    hash ^= bytes[i];
    hash *= 16777619u;
  }
  return hash;
}

// Keeps a journal from replacing or deleting files outside the roster, whatever name its bytes
// hold.
bool is_roster_file(const std::string& name) {
  return name == kCharFile || name == kStatFile || name == kSaveFile;
}

// Reads the entries of the body bytes[0, end); false at the first thing out of place.
bool read_entries(const std::vector<uint8_t>& bytes, size_t end,
                  std::vector<JournalEntry>& entries) {
  size_t at = sizeof kMark;
  if (end < at + 4) return false;
  uint32_t count = get32(bytes, at);
  at += 4;
  if (count == 0 || count > kMaxEntries) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // `at` never passes `end`, so this unsigned subtraction cannot wrap; each check below comes
    // before the read that relies on it.
    if (end - at < 2) return false;
    JournalEntry entry;
    uint8_t kind = bytes[at++];
    size_t name_length = bytes[at++];
    // The extra 4 covers the size field that follows the name.
    if (kind > 1 || end - at < name_length + 4) return false;
    entry.remove = kind == 1;
    entry.name.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + name_length));
    at += name_length;
    size_t size = get32(bytes, at);
    at += 4;
    if (!is_roster_file(entry.name) || size > kMaxFileSize || end - at < size) return false;
    if (entry.remove && size != 0) return false;
    // Two entries for one file would make the result depend on their order.
    for (const JournalEntry& other : entries) {
      if (other.name == entry.name) return false;
    }
    entry.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
    entries.push_back(std::move(entry));
  }
  // Bytes left over after the last entry also reject the journal.
  return at == end;
}

}  // namespace

std::vector<uint8_t> encode_journal(const std::vector<JournalEntry>& entries) {
  std::vector<uint8_t> out(std::begin(kMark), std::end(kMark));
  put32(out, static_cast<uint32_t>(entries.size()));
  for (const JournalEntry& e : entries) {
    out.push_back(e.remove ? 1 : 0);
    out.push_back(static_cast<uint8_t>(e.name.size()));
    out.insert(out.end(), e.name.begin(), e.name.end());
    put32(out, static_cast<uint32_t>(e.bytes.size()));
    out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  }
  // Taken before the trailer is added, so it counts only the body: one removal with an 8-character
  // name gives 4 + 4 + 1 + 1 + 8 + 4 = 22, in a journal of 30 bytes.
  uint32_t length = static_cast<uint32_t>(out.size());
  uint32_t sum = checksum(out, out.size());
  put32(out, length);
  put32(out, sum);
  return out;
}

std::optional<std::vector<JournalEntry>> decode_journal(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < sizeof kMark + 4 + kTrailer) return std::nullopt;
  if (!std::equal(std::begin(kMark), std::end(kMark), bytes.begin())) return std::nullopt;
  // Cannot wrap, since the size test above guarantees at least 16 bytes.
  size_t end = bytes.size() - kTrailer;
  if (get32(bytes, end) != end || get32(bytes, end + 4) != checksum(bytes, end)) {
    return std::nullopt;
  }
  std::vector<JournalEntry> entries;
  if (!read_entries(bytes, end, entries)) return std::nullopt;
  return entries;
}

void apply_journal(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& e : entries) {
    if (e.remove) {
      delete_file(e.name);
    } else {
      write_file_atomically(e.name, e.bytes);
    }
  }
}

void recover_roster_files() {
  std::vector<uint8_t> bytes;
  if (read_file_bytes(kJournalFile, bytes)) {
    if (auto entries = decode_journal(bytes)) apply_journal(*entries);
    // Deleted only after the replay, so a stop halfway leaves the journal for the next start. One
    // that fails to decode is dropped here too.
    delete_file(kJournalFile);
  }
  remove_stale_temporary_files({kCharFile, kStatFile, kSaveFile, kSeedFile, kJournalFile});
}

}  // namespace vorthane
