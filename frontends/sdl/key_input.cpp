/*
 * Splits keyboard handling between two kinds of event so that a character is queued once.
 * key_down() tries window commands first, then keypad digits, then control and scan codes; a press
 * that matches none of these queues nothing and leaves its character to text_input(), which
 * decodes UTF-8 and maps it to code page 437. The two share keypad_digit_, so events must be
 * passed on in the order they arrived.
 */
#include "frontends/sdl/key_input.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "console/cp437.h"

namespace vorthane {

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEscape = 27;

// Keys with no character: code 0 and the PC scan code.
std::optional<int> extended_scan_code(SDL_Keycode symbol) {
  switch (symbol) {
    case SDLK_UP:
      return scan::kUp;
    case SDLK_DOWN:
      return scan::kDown;
    case SDLK_LEFT:
      return scan::kLeft;
    case SDLK_RIGHT:
      return scan::kRight;
    case SDLK_HOME:
      return scan::kHome;
    case SDLK_END:
      return scan::kEnd;
    case SDLK_PAGEUP:
      return scan::kPgUp;
    case SDLK_PAGEDOWN:
      return scan::kPgDn;
    case SDLK_INSERT:
      return scan::kIns;
    case SDLK_DELETE:
      return scan::kDel;
    default:
      break;
  }
  // Counts on SDL numbering F1 to F10 in a row and on the scan codes doing the same: F3 gives kF1
  // + 2.
  if (symbol >= SDLK_F1 && symbol <= SDLK_F10) return scan::kF1 + (symbol - SDLK_F1);
  return std::nullopt;
}

// The keypad's digits by position, whatever NumLock says.
int keypad_digit(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return '1' + (scancode - SDL_SCANCODE_KP_1);
  }
  // SDL places keypad 0 after 9, outside the range above. The result is the character '0' (48), so
  // a plain 0 can mean "not a keypad digit".
  if (scancode == SDL_SCANCODE_KP_0) return '0';
  return 0;
}

// Decodes one UTF-8 character at `pos`; malformed bytes give 0 and are skipped.
char32_t next_character(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos++);
  int extra = 0;
  char32_t value = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return 0;
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so decoding resumes with it and a valid character after
    // a cut-off sequence survives.
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives 0xE9.
    value = (value << 6) | (byte(pos++) & 0x3F);
  }
  return value;
}

}  // namespace

uint8_t unicode_to_cp437(char32_t character) {
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> map;
    // Code 0 is left out because 0 is the answer for "no such character".
    for (int code = 1; code < 256; ++code) {
      map.emplace(cp437_to_unicode(static_cast<uint8_t>(code)), static_cast<uint8_t>(code));
    }
    return map;
  }();
  const auto found = table.find(character);
  return found == table.end() ? 0 : found->second;
}

WindowCommand KeyTranslator::key_down(SDL_Scancode scancode, SDL_Keycode symbol, uint16_t modifiers,
                                      bool repeat, KeyBuffer& keys) {
  // Forgets any earlier digit, so the mark set below can only match text that follows this very
  // press.
  keypad_digit_ = 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (symbol == SDLK_F11 || ((symbol == SDLK_RETURN || symbol == SDLK_KP_ENTER) && alt)) {
    return repeat ? WindowCommand::kNone : WindowCommand::kToggleFullscreen;
  }
  if (symbol == SDLK_F12) return repeat ? WindowCommand::kNone : WindowCommand::kScreenshot;

  if (const int digit = keypad_digit(scancode)) {
    keys.push({digit, 0});
    keypad_digit_ = digit;
    return WindowCommand::kNone;
  }
  switch (symbol) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      keys.push({kEnter, 0});
      return WindowCommand::kNone;
    case SDLK_BACKSPACE:
      keys.push({kBackspace, 0});
      return WindowCommand::kNone;
    case SDLK_TAB:
      keys.push({kTab, 0});
      return WindowCommand::kNone;
    case SDLK_ESCAPE:
      keys.push({kEscape, 0});
      return WindowCommand::kNone;
    default:
      break;
  }
  if (const auto scan_code = extended_scan_code(symbol)) keys.push({0, *scan_code});
  return WindowCommand::kNone;
}

void KeyTranslator::text_input(std::string_view utf8, KeyBuffer& keys) {
  const int keypad_digit = keypad_digit_;
  keypad_digit_ = 0;
  // The digit was already queued by key_down(); queuing its text too would type it twice.
  if (keypad_digit != 0 && utf8.size() == 1 && utf8[0] == keypad_digit) return;
  std::vector<Key> typed;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t character = next_character(utf8, pos);
    // The limit drops unmapped characters (0) and codes 1 to 31, so text cannot deliver a control
    // code such as Enter's 13.
    if (const uint8_t code = unicode_to_cp437(character); code >= 32) typed.push_back({code, 0});
  }
  // Counts mapped characters, not bytes: a two-byte letter typed alone is still one ordinary key.
  if (typed.size() == 1) {
    keys.push(typed.front());
    return;
  }
  for (const Key& key : typed) keys.push_pasted(key);
}

}  // namespace vorthane
