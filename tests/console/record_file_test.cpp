/*
 * Checks how numbers and text turn into record bytes and how records reach the disk. The
 * conversion tests call free functions on byte arrays; the file tests fill a RecordFile's buffer,
 * write a numbered record, then compare the raw file or read it back. File names are relative, so
 * a test that touches the disk makes its TempDir first. Records count from 1, and record n starts
 * at byte (n - 1) * length.
 */
#include "console/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/fatal.h"
#include "console/mbf.h"
#include "tests/support/scenario.h"

using namespace vorthane;
using vorthane::testing::file_bytes;
using vorthane::testing::TempDir;
using Bytes = std::vector<uint8_t>;

TEST(Mbf, SinglesMatchTheKnownBytes) {
  // The last byte is the exponent, 0x81 for 1 up to 2, and the top bit of the byte before it is
  // the sign. 6000 is 2^12 * 1.46484375, so the exponent is 0x81 + 12 = 0x8D, and the fraction
  // times 128 is 59.5, giving 0x3B and then 0x80.
  struct Case {
    float value;
    Bytes bytes;
  } cases[] = {
      {0, {0, 0, 0, 0}},        {1, {0, 0, 0, 0x81}},       {-1, {0, 0, 0x80, 0x81}},
      {0.5f, {0, 0, 0, 0x80}},  {1.5f, {0, 0, 0x40, 0x81}}, {6000, {0, 0x80, 0x3B, 0x8D}},
      {93, {0, 0, 0x3A, 0x87}},
  };
  for (const Case& c : cases) {
    auto b = mbf_single(c.value);
    EXPECT_EQ(Bytes(b.begin(), b.end()), c.bytes) << c.value;
    EXPECT_EQ(from_mbf_single(c.bytes.data()), c.value);
  }
  // Exponent 0 means zero whatever the other bytes hold.
  Bytes junk = {0xFF, 0xFF, 0xFF, 0};
  EXPECT_EQ(from_mbf_single(junk.data()), 0);
}

TEST(Mbf, DoublesAreWrittenFromSinglesAndReadBackExactly) {
  Bytes three = {0, 0, 0, 0, 0, 0, 0x40, 0x82};
  auto b = mbf_double(3);
  EXPECT_EQ(Bytes(b.begin(), b.end()), three);
  EXPECT_EQ(from_mbf_double(three.data()), 3);
  for (float v : {100.0f, 0.1f, 123456.7f, -2.5f, 1e30f}) {
    auto d = mbf_double(v);
    // A single fills only the three mantissa bytes 4 to 6, so the four low bytes stay zero and the
    // value reads back exactly.
    EXPECT_EQ(d[0] | d[1] | d[2] | d[3], 0);
    EXPECT_EQ(from_mbf_double(d.data()), v);
  }
  // A double with low fraction bits set is rounded to single precision on reading.
  Bytes fine = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0x40, 0x82};
  EXPECT_EQ(from_mbf_double(fine.data()), 3);
}

TEST(Mbf, ByteFieldsRoundHalvesAwayAndClamp) {
  struct Case {
    float value;
    int byte;
  } cases[] = {{2.5f, 3}, {2.49f, 2},    {0.5f, 1},  {-0.5f, 0},
               {-7, 0},   {254.5f, 255}, {300, 255}, {255, 255}};
  for (const Case& c : cases) EXPECT_EQ(to_byte_field(c.value), c.byte) << c.value;
}

TEST(RecordFile, MissingFileIsCreatedEmptyAndReadsZeros) {
  TempDir dir;
  RecordFile f("NEW.DAT", 8);
  // Reading past the end gives zeros and must not grow the file.
  f.read(1);
  EXPECT_EQ(f.buffer(), Bytes(8, 0));
  EXPECT_TRUE(std::filesystem::exists("NEW.DAT"));
  EXPECT_EQ(std::filesystem::file_size("NEW.DAT"), 0u);
}

TEST(RecordFile, GrowsInZeroFilledBlocksOf128) {
  TempDir dir;
  {
    RecordFile f("SEED.INF", 8);
    for (int i = 0; i < 8; ++i) f.buffer()[i] = static_cast<uint8_t>(i + 1);
    f.write(1);
  }
  Bytes seed = file_bytes("SEED.INF");
  ASSERT_EQ(seed.size(), 128u);
  EXPECT_EQ(Bytes(seed.begin(), seed.begin() + 8), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Bytes(seed.begin() + 8, seed.end()), Bytes(120, 0));

  RecordFile chars("CHAR.TXT", 79);
  chars.buffer().assign(79, 0xAB);
  chars.write(2);  // bytes 79..157 span two blocks
  Bytes c = file_bytes("CHAR.TXT");
  // The record needs 158 bytes, so the file grows to the next multiple of 128.
  ASSERT_EQ(c.size(), 256u);
  EXPECT_EQ(Bytes(c.begin(), c.begin() + 79), Bytes(79, 0));
  EXPECT_EQ(c[79], 0xAB);
  EXPECT_EQ(c[157], 0xAB);
  EXPECT_EQ(c[158], 0);
  chars.read(1);
  EXPECT_EQ(chars.buffer(), Bytes(79, 0));
  chars.read(5);  // beyond the end
  EXPECT_EQ(chars.buffer(), Bytes(79, 0));
  EXPECT_FALSE(std::filesystem::exists("CHAR.TXT.tmp"));
}

// The seed's in-place write: over a plain file of whole blocks it changes the record's bytes
// only; a file of another length, a hard link or a symbolic link is replaced as a write does,
// so nothing else is ever written through.
TEST(RecordFile, OverwriteInPlaceOnlyWhereNothingElseChanges) {
  TempDir dir;
  Bytes block(128, 5);
  vorthane::testing::write_bytes("PLAIN.INF", block);
  vorthane::testing::write_bytes("SHORT.INF", Bytes(8, 5));
  vorthane::testing::write_bytes("OTHER.INF", block);
  // Both links lead to OTHER.INF's contents, so a write through either one would show up there.
  std::filesystem::create_hard_link("OTHER.INF", "HARD.INF");
  std::filesystem::create_symlink("OTHER.INF", "SOFT.INF");
  for (const char* name : {"PLAIN.INF", "SHORT.INF", "HARD.INF", "SOFT.INF"}) {
    RecordFile f(name, 8);
    f.buffer().assign(8, 9);
    f.overwrite(1);
  }
  Bytes written = block;
  std::fill_n(written.begin(), 8, 9);
  EXPECT_EQ(file_bytes("PLAIN.INF"), written);
  Bytes grown(128, 0);
  std::fill_n(grown.begin(), 8, 9);
  EXPECT_EQ(file_bytes("SHORT.INF"), grown);  // grown to a whole block, as a write does
  EXPECT_EQ(file_bytes("HARD.INF"), written);
  EXPECT_EQ(file_bytes("SOFT.INF"), written);
  EXPECT_EQ(file_bytes("OTHER.INF"), block);  // neither link wrote through to it
  EXPECT_FALSE(std::filesystem::is_symlink("SOFT.INF"));
}

TEST(RecordFile, FieldsRoundTrip) {
  TempDir dir;
  // The fields must not overlap: text at 0-11 and 12-15, a byte at 16, two bytes at 17, four at 19
  // and eight at 23, ending at 30.
  RecordFile f("REC.DAT", 40);
  f.put_text(0, 12, "HERO");
  f.put_text(12, 4, "TOOLONG");
  f.put_byte(16, 99.5f);
  f.put_int16(17, -32600);
  f.put_single(19, 12.3f);
  f.put_double(23, 100);
  f.write(3);
  // A second object has its own buffer, so its values must have come through the file.
  RecordFile g("REC.DAT", 40);
  g.read(3);
  EXPECT_EQ(g.get_text(0, 12), "HERO        ");
  EXPECT_EQ(g.get_text(12, 4), "TOOL");
  EXPECT_EQ(g.get_byte(16), 100);
  EXPECT_EQ(g.get_int16(17), -32600);
  EXPECT_EQ(g.get_single(19), 12.3f);
  EXPECT_EQ(g.get_double(23), 100.0f);
}

TEST(RecordFile, PlainNamesOnly) {
  for (const char* bad : {"../X", "a/b", "", "..", "X\x01"}) {
    EXPECT_THROW(check_plain_file_name(bad), FatalError) << bad;
  }
  EXPECT_NO_THROW(check_plain_file_name("LEVEL1.DAT"));
}

TEST(RecordFile, DeleteRemovesTheFile) {
  TempDir dir;
  { RecordFile f("GONE.TXT", 1); }
  delete_file("GONE.TXT");
  EXPECT_FALSE(std::filesystem::exists("GONE.TXT"));
}
