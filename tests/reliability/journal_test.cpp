// The roster journal's bytes: what decodes, and every way a torn or damaged one is refused.
#include "roster/journal.h"

#include <gtest/gtest.h>

using namespace vorthane;

namespace {

// Between them the entries cover contents of 256 bytes, too many for a one-byte length, contents
// of a single byte, and a removal, which must carry none.
std::vector<JournalEntry> sample() {
  return {{"CHAR.TXT", false, std::vector<uint8_t>(256, 7)},
          {"STAT.TXT", false, {5}},
          {"SAVE.RUN", true, {}}};
}

}  // namespace

TEST(Journal, ACompleteJournalReadsBackAsWritten) {
  auto decoded = decode_journal(encode_journal(sample()));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(*decoded == sample());
}

TEST(Journal, TornOrDamagedJournalsAreRefused) {
  const std::vector<uint8_t> whole = encode_journal(sample());
  // Length 0 stands for an empty file, and stopping short of whole.size() keeps the complete
  // journal out of the refusals.
  for (size_t length = 0; length < whole.size(); ++length) {
    std::vector<uint8_t> torn(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(decode_journal(torn).has_value()) << "torn at " << length;
  }
  for (size_t at = 0; at < whole.size(); ++at) {
    std::vector<uint8_t> damaged = whole;
    // The XOR flips exactly one bit, so the byte surely differs; each round damages a new copy, so
    // one byte at a time is wrong.
    damaged[at] ^= 0x10;
    EXPECT_FALSE(decode_journal(damaged).has_value()) << "damaged at " << at;
  }
}

TEST(Journal, NamesOtherThanTheRosterFilesAreRefusedEvenWhenWhole) {
  const std::vector<std::vector<JournalEntry>> cases = {
      {{"WEAPON.DAT", false, {1}}},
      {{"../CHAR.TXT", false, {1}}},
      {{"/etc/passwd", true, {}}},
      {{"CHAR.TXT", false, {1}}, {"CHAR.TXT", false, {2}}},  // one file twice
      {{"SAVE.RUN", true, {1}}},                             // a removal with contents
      {},
  };
  // Encoding each list first gives complete bytes, leaving the entries themselves as the grounds
  // for refusal.
  for (const auto& entries : cases) {
    EXPECT_FALSE(decode_journal(encode_journal(entries)).has_value())
        << (entries.empty() ? "no entries" : entries[0].name);
  }
}
