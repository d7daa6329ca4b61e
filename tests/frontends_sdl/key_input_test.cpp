// The window's keyboard: which key press or typed text gives which key, and what never
// reaches the game.
#include "frontends/sdl/key_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorthane {
namespace {

std::vector<Key> drain(KeyBuffer& buffer) {
  std::vector<Key> keys;
  while (auto key = buffer.pop()) keys.push_back(*key);
  return keys;
}

struct PressCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode symbol;
  uint16_t modifiers;
  std::vector<Key> keys;
};

class KeyPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPress, GivesThePcKey) {
  const PressCase& c = GetParam();
  KeyTranslator translator;
  KeyBuffer buffer;
  EXPECT_EQ(translator.key_down(c.scancode, c.symbol, c.modifiers, false, buffer),
            WindowCommand::kNone);
  EXPECT_EQ(drain(buffer), c.keys) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPress,
    ::testing::Values(
        PressCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, {{13, 0}}},
        PressCase{"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, {{13, 0}}},
        PressCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, {{8, 0}}},
        PressCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, {{9, 0}}},
        PressCase{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, {{27, 0}}},
        PressCase{"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, {{0, 72}}},
        PressCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, {{0, 80}}},
        PressCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, {{0, 75}}},
        PressCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, {{0, 77}}},
        PressCase{"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, {{0, 71}}},
        PressCase{"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, {{0, 79}}},
        PressCase{"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, {{0, 73}}},
        PressCase{"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, {{0, 81}}},
        PressCase{"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, {{0, 82}}},
        PressCase{"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, {{0, 83}}},
        PressCase{"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, {{0, 59}}},
        PressCase{"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, {{0, 68}}},
        // The keypad's digits are digits whatever NumLock says (here: off, no text follows).
        PressCase{"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, {{'8', 0}}},
        PressCase{"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, {{'0', 0}}},
        // Printable keys come through text input, not here; keys the PC lacks give nothing.
        PressCase{"letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {}},
        PressCase{"Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, {}},
        PressCase{"F13", SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE, {}}));

TEST(KeyPress, FrontEndKeysNeverReachTheGame) {
  KeyTranslator translator;
  KeyBuffer buffer;
  EXPECT_EQ(translator.key_down(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, false, buffer),
            WindowCommand::kToggleFullscreen);
  EXPECT_EQ(translator.key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false, buffer),
            WindowCommand::kToggleFullscreen);
  EXPECT_EQ(translator.key_down(SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, false, buffer),
            WindowCommand::kScreenshot);
  // Held down, they act once.
  EXPECT_EQ(translator.key_down(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, true, buffer),
            WindowCommand::kNone);
  EXPECT_EQ(translator.key_down(SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, true, buffer),
            WindowCommand::kNone);
  EXPECT_TRUE(buffer.empty());
  // A game key held down repeats, as the PC's typematic does.
  translator.key_down(SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, true, buffer);
  EXPECT_EQ(drain(buffer), (std::vector<Key>{{0, 72}}));
}

TEST(TextInput, EachCharacterInCodePage437) {
  KeyTranslator translator;
  KeyBuffer buffer;
  translator.text_input("Az 9", buffer);
  translator.text_input("\xC3\xA9", buffer);      // é
  translator.text_input("\xC3\x9F", buffer);      // ß
  translator.text_input("\xE2\x82\xAC", buffer);  // € has no code: dropped
  translator.text_input("\xE2\x96\x91", buffer);  // ░
  translator.text_input("\xC3", buffer);          // cut short: dropped
  translator.text_input(
      "\xFF"
      "B",
      buffer);  // a stray byte, then B
  EXPECT_EQ(drain(buffer),
            (std::vector<Key>{
                {'A', 0}, {'z', 0}, {' ', 0}, {'9', 0}, {130, 0}, {225, 0}, {176, 0}, {'B', 0}}));
}

TEST(TextInput, KeypadDigitWithNumLockCountsOnce) {
  KeyTranslator translator;
  KeyBuffer buffer;
  // NumLock on: the press and its own text event arrive back to back.
  translator.key_down(SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, false, buffer);
  translator.text_input("5", buffer);
  // The same digit typed on the top row afterwards is a key of its own.
  translator.text_input("5", buffer);
  // Another event between a keypad press and a text event breaks the pairing.
  translator.key_down(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, false, buffer);
  translator.other_event();
  translator.text_input("7", buffer);
  EXPECT_EQ(drain(buffer), (std::vector<Key>{{'5', 0}, {'5', 0}, {'7', 0}, {'7', 0}}));
}

TEST(KeyBuffer, HoldsFifteenTypedKeysButAPasteInFull) {
  KeyTranslator translator;
  KeyBuffer buffer;
  // Keys typed one by one while the game is busy: the first 15 wait, the rest are dropped.
  for (int i = 0; i < 20; ++i) translator.text_input("x", buffer);
  EXPECT_EQ(buffer.size(), KeyBuffer::kCapacity);
  EXPECT_FALSE(buffer.push({'y', 0}));
  // Text of several characters at once is pasted: all of it queues behind them, in order,
  // even with the buffer full; a key typed after it is still dropped.
  std::string pasted;
  for (int i = 0; i < 40; ++i) pasted += static_cast<char>('A' + i % 26);
  translator.text_input(pasted, buffer);
  EXPECT_FALSE(buffer.push({'z', 0}));
  std::vector<Key> expected(KeyBuffer::kCapacity, Key{'x', 0});
  for (char c : pasted) expected.push_back({static_cast<unsigned char>(c), 0});
  EXPECT_EQ(drain(buffer), expected);
  EXPECT_TRUE(buffer.push({0, 72}));
  EXPECT_TRUE(buffer.push({'a', 0}));
  EXPECT_EQ(drain(buffer), (std::vector<Key>{{0, 72}, {'a', 0}}));
  // A paste without end is bounded all the same.
  translator.text_input(std::string(10000, 'q'), buffer);
  EXPECT_EQ(buffer.size(), KeyBuffer::kPasteCapacity);
}

TEST(UnicodeToCp437, PrintableAsciiIsItself) {
  for (char32_t c = 32; c < 127; ++c) ASSERT_EQ(unicode_to_cp437(c), c);
  EXPECT_EQ(unicode_to_cp437(U'\u00A0'), 255);
  EXPECT_EQ(unicode_to_cp437(U'\u2500'), 196);
  EXPECT_EQ(unicode_to_cp437(U'\u4E00'), 0);
}

}  // namespace
}  // namespace vorthane
