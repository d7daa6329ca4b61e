#pragma once
// Turns the window's keyboard events into the keys the game sees: typed characters from
// text input (so every layout types what its keys show), the editing and extended keys from
// key presses, and the front end's own keys, which never reach the game.
#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/device.h"
#include "frontends/common/key_buffer.h"

namespace vorthane {

// Front-end commands that share the keyboard with the game.
enum class WindowCommand { kNone, kToggleFullscreen, kScreenshot };

class KeyTranslator {
 public:
  // A key press (or its automatic repeat). Keys the game understands go into `keys`.
  WindowCommand key_down(SDL_Scancode scancode, SDL_Keycode symbol, uint16_t modifiers, bool repeat,
                         KeyBuffer& keys);
  // Text typed (UTF-8); each character that code page 437 has becomes one key. Text of
  // several characters at once is a paste (or an input method's word) and queues in full.
  void text_input(std::string_view utf8, KeyBuffer& keys);
  // Any other event: the text that follows a keypad press belongs to that press only when
  // it comes straight after it.
  void other_event() { keypad_digit_ = 0; }

 private:
  // The digit a keypad key just delivered; its own text event (with NumLock on) is dropped.
  int keypad_digit_ = 0;
};

// The code page 437 code of a Unicode character, or 0 when the code page has none.
uint8_t unicode_to_cp437(char32_t character);

}  // namespace vorthane
