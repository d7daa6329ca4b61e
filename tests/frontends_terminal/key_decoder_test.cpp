// The terminal's key decoder, fed with the bytes terminals send.
#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"

using vorthane::cp437_from_unicode;
using vorthane::cp437_to_unicode;
using vorthane::Key;
using vorthane::KeyDecoder;
namespace scan = vorthane::scan;

namespace {

constexpr Key ext(int code) {
  return Key{0, code};
}
constexpr Key ch(int code) {
  return Key{code, 0};
}

std::vector<Key> decode_all(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

std::vector<Key> decode(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  return decode_all(decoder);
}

std::string describe(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& k : keys)
    text += "(" + std::to_string(k.code) + "," + std::to_string(k.scan) + ")";
  return text;
}

struct Case {
  const char* bytes;
  std::vector<Key> keys;
};

}  // namespace

TEST(KeyDecoder, SequencesOfTheCommonTerminals) {
  const std::vector<Case> cases = {
      // Cursor keys: normal and application mode, with modifiers ignored.
      {"\x1b[A", {ext(scan::kUp)}},
      {"\x1b[B", {ext(scan::kDown)}},
      {"\x1bOC", {ext(scan::kRight)}},
      {"\x1bOD", {ext(scan::kLeft)}},
      {"\x1b[1;5C", {ext(scan::kRight)}},
      // Home and End in their xterm, VT220 and rxvt forms.
      {"\x1b[H", {ext(scan::kHome)}},
      {"\x1bOH", {ext(scan::kHome)}},
      {"\x1b[1~", {ext(scan::kHome)}},
      {"\x1b[7~", {ext(scan::kHome)}},
      {"\x1b[F", {ext(scan::kEnd)}},
      {"\x1b[4~", {ext(scan::kEnd)}},
      {"\x1b[8~", {ext(scan::kEnd)}},
      {"\x1b[2~", {ext(scan::kIns)}},
      {"\x1b[3~", {ext(scan::kDel)}},
      {"\x1b[5~", {ext(scan::kPgUp)}},
      {"\x1b[6;2~", {ext(scan::kPgDn)}},
      // F1-F10: SS3 P-S, CSI 11~-21~ (no 16~), and the Linux console's CSI [ A-E.
      {"\x1bOP\x1bOS", {ext(scan::kF1), ext(scan::kF1 + 3)}},
      {"\x1b[11~\x1b[15~", {ext(scan::kF1), ext(scan::kF1 + 4)}},
      {"\x1b[17~\x1b[21~", {ext(scan::kF1 + 5), ext(scan::kF1 + 9)}},
      {"\x1b[16~", {}},
      {"\x1b[[A\x1b[[E", {ext(scan::kF1), ext(scan::kF1 + 4)}},
      {"\x1b[1;2P", {ext(scan::kF1)}},
      // The keypad in application mode types what its keys show.
      {"\x1bOp\x1bOu\x1bOy", {ch('0'), ch('5'), ch('9')}},
      {"\x1bOM\x1bOn\x1bOk", {ch(13), ch('.'), ch('+')}},
      // Enter, Backspace in both forms, Tab, control codes, plain characters.
      {"\r", {ch(13)}},
      {"\x7f\b", {ch(8), ch(8)}},
      {"\t\x03", {ch(9), ch(3)}},
      {"Az 9", {ch('A'), ch('z'), ch(' '), ch('9')}},
      // Esc before anything that starts no sequence is the Esc key.
      {"\x1bx", {ch(27), ch('x')}},
      {"\x1b\x1b[A", {ch(27), ext(scan::kUp)}},
      {"\x1b[\x1b[B", {ch(27), ch('['), ext(scan::kDown)}},
      // Reports and keys the game has no code for are swallowed whole.
      {"\x1b[200~x", {ch('x')}},
      {"\x1b[?1;2cx", {ch('x')}},
      {"\x1b[23~\x1b[Z\x1bOEx", {ch('x')}},
      {"\x1b[1$~x", {ch('x')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(decode(c.bytes)), describe(c.keys)) << "bytes: " << c.bytes + 1;
  }
  // A NUL byte (Ctrl+Space) is no key.
  EXPECT_EQ(describe(decode(std::string("\0x", 2))), describe({ch('x')}));
}

TEST(KeyDecoder, Utf8CharactersOfTheCodePageAndNoOthers) {
  const std::vector<Case> cases = {
      {"\xc3\xa9", {ch(130)}},                           // é
      {"\xe2\x96\x91\xe2\x95\x94", {ch(176), ch(201)}},  // ░ ╔
      {"\xe2\x98\xba", {ch(1)}},                         // ☺, the PC's code 1
      {"\xc2\xa0", {ch(255)}},                           // no-break space
      {"\xe2\x82\xac"
       "a",
       {ch('a')}},  // € is not in the code page
      {"\xf0\x9f\x98\x80"
       "a",
       {ch('a')}},  // nor is an emoji
      // Malformed input is dropped a byte at a time; what follows still arrives.
      {"\xff"
       "a",
       {ch('a')}},
      {"\x80\xbf"
       "a",
       {ch('a')}},
      {"\xc3"
       "A",
       {ch('A')}},
      {"\xe0\x80\xaf"
       "a",
       {ch('a')}},  // overlong form of '/'
      {"\xed\xa0\x80"
       "a",
       {ch('a')}},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(describe(decode(c.bytes)), describe(c.keys)) << c.bytes;
}

TEST(KeyDecoder, EveryCodePageCharacterMapsBackToItsCode) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(cp437_from_unicode(cp437_to_unicode(static_cast<uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(cp437_from_unicode(U' '), 32);
  EXPECT_EQ(cp437_from_unicode(U'€'), 0);
}

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheRest) {
  KeyDecoder decoder;
  for (const char* part : {"\x1b", "[", "1;", "5", "A"}) {
    EXPECT_TRUE(decode_all(decoder).empty());
    decoder.feed(part);
  }
  EXPECT_EQ(describe(decode_all(decoder)), describe({ext(scan::kUp)}));
  EXPECT_FALSE(decoder.incomplete());

  decoder.feed("\xe2\x96");
  EXPECT_TRUE(decode_all(decoder).empty());
  EXPECT_TRUE(decoder.incomplete());
  decoder.feed("\x91");
  EXPECT_EQ(describe(decode_all(decoder)), describe({ch(176)}));
}

TEST(KeyDecoder, NothingFollowingInTimeSettlesThePrefix) {
  const std::vector<Case> cases = {
      {"\x1b", {ch(27)}},
      {"\x1bO", {ch(27), ch('O')}},
      {"\x1b[1;", {ch(27), ch('['), ch('1'), ch(';')}},
      {"\x1b[[", {ch(27), ch('['), ch('[')}},
      {"\xe2\x96", {}},  // a cut-off character is dropped
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    EXPECT_TRUE(decode_all(decoder).empty()) << c.bytes + 1;
    EXPECT_TRUE(decoder.incomplete());
    decoder.time_out();
    EXPECT_EQ(describe(decode_all(decoder)), describe(c.keys)) << c.bytes + 1;
    EXPECT_FALSE(decoder.incomplete());
  }
  // New bytes after the wait start afresh: a new lone Esc waits again.
  KeyDecoder decoder;
  decoder.feed("\x1b");
  decoder.time_out();
  EXPECT_EQ(describe(decode_all(decoder)), describe({ch(27)}));
  decoder.feed("\x1b");
  EXPECT_TRUE(decode_all(decoder).empty());
  EXPECT_TRUE(decoder.incomplete());
}

TEST(KeyDecoder, EndlessSequenceIsDroppedRatherThanBuffered) {
  KeyDecoder decoder;
  decoder.feed("\x1b[" + std::string(40, '1'));
  EXPECT_TRUE(decode_all(decoder).empty());
  EXPECT_FALSE(decoder.incomplete());
  decoder.feed("x");
  EXPECT_EQ(describe(decode_all(decoder)), describe({ch('x')}));
}

TEST(KeyDecoder, PastedTextIsMarkedAndItsLineEndsAreEnter) {
  KeyDecoder decoder;
  decoder.feed("a\x1b[200~b\r\nc\nd\r\x1b[201~e\n");
  std::vector<std::pair<Key, bool>> got;
  while (auto key = decoder.next()) got.emplace_back(*key, decoder.in_paste());
  const std::vector<std::pair<Key, bool>> expected = {
      {ch('a'), false}, {ch('b'), true}, {ch(13), true},   {ch('c'), true}, {ch(13), true},
      {ch('d'), true},  {ch(13), true},  {ch('e'), false}, {ch(10), false}};
  EXPECT_EQ(got, expected);
  // The end mark split across reads still ends the paste.
  decoder.feed("\x1b[200~x\x1b[20");
  EXPECT_EQ(decoder.next(), ch('x'));
  EXPECT_TRUE(decoder.in_paste());
  EXPECT_FALSE(decoder.next());
  decoder.feed("1~y");
  EXPECT_EQ(decoder.next(), ch('y'));
  EXPECT_FALSE(decoder.in_paste());
}
