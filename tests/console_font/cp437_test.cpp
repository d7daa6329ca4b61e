// Code page 437 shown as Unicode for dumps and the terminal.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vorthane {
namespace {

// Decodes one UTF-8 sequence that must fill the whole string; 0 when it does not.
char32_t decode_utf8(const std::string& text) {
  if (text.empty()) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  size_t length = byte(0) < 0x80 ? 1 : byte(0) < 0xE0 ? 2 : byte(0) < 0xF0 ? 3 : 4;
  if (text.size() != length) return 0;
  if (length == 1) return byte(0);
  char32_t cp = byte(0) & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  return cp;
}

TEST(Cp437, KnownCodes) {
  struct Case {
    int code;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, U' '},   {1, U'☺'},   {7, U'•'},   {13, U'♪'},  {31, U'▼'},       {32, U' '},
      {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'}, {154, U'Ü'},      {158, U'₧'},
      {175, U'»'}, {176, U'░'}, {179, U'│'}, {196, U'─'}, {201, U'╔'},      {205, U'═'},
      {219, U'█'}, {223, U'▀'}, {224, U'α'}, {225, U'ß'}, {227, U'π'},      {230, U'µ'},
      {237, U'φ'}, {249, U'∙'}, {250, U'·'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_to_unicode(static_cast<uint8_t>(c.code)), c.unicode) << "code " << c.code;
  }
}

TEST(Cp437, BoxAndBlockCodesRoundTrip) {
  // Every code but the blank 0 shows as its own character, so a dump reads back into the
  // bytes on the screen; the box and block codes all come from Unicode's box and block
  // ranges and their UTF-8 text decodes to the same character.
  std::map<char32_t, int> back;
  for (int code = 1; code < 256; ++code) {
    char32_t cp = cp437_to_unicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(back.emplace(cp, code).second) << "code " << code << " shares its character";
  }
  for (int code = 176; code <= 223; ++code) {
    char32_t cp = cp437_to_unicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(cp >= 0x2500 && cp <= 0x259F) << "code " << code;
    EXPECT_EQ(decode_utf8(cp437_utf8(static_cast<uint8_t>(code))), cp) << "code " << code;
    EXPECT_EQ(back.at(cp), code);
  }
}

TEST(Cp437, AppendUtf8) {
  struct Case {
    char32_t cp;
    std::string bytes;
  };
  const Case cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xA0, "\xC2\xA0"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x2554, "\xE2\x95\x94"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      // No UTF-8 form: shown as the replacement character.
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    append_utf8(out, c.cp);
    EXPECT_EQ(out, "x" + c.bytes) << "U+" << std::hex << static_cast<uint32_t>(c.cp);
  }
}

}  // namespace
}  // namespace vorthane
