#pragma once
// The Device is the only thing that touches a real display, keyboard, speaker or clock.
// Headless, terminal and window front ends implement it; the game reaches it only
// through the Console.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorthane {

class Screen;

// A key as the game sees it: a character code 1..255, or code 0 with a PC scan code for
// keys that have no character (cursor and function keys).
struct Key {
  int code = 0;
  int scan = 0;
  bool extended() const { return code == 0; }
  bool operator==(const Key&) const = default;
};

// PC scan codes of the extended keys the front ends deliver.
namespace scan {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
}  // namespace scan

// Something the console did that a transcript of the session writes down: text printed
// (at the cursor position it started from), a line-input prompt and the line typed, a
// message delay, a screen-mode change, a clear.
struct ConsoleEvent {
  enum class Kind { kText, kPrompt, kLine, kDelay, kTextMode, kGraphicsMode, kClear };
  Kind kind = Kind::kText;
  int row = 0;
  int column = 0;
  std::string_view text;
  double steps = 0;  // kDelay: steps of the idle delay
};

class Device {
 public:
  virtual ~Device() = default;

  // Returns the next buffered key at once, or nothing. Keys typed while the game is busy
  // stay buffered in order.
  virtual std::optional<Key> poll_key() = 0;

  // Sleeps until a key is buffered. Never burns a core.
  virtual void wait_key() = 0;

  // Sleeps for the given time; with wake_on_key, returns early when a key arrives
  // (the headless device never returns early: its clock simply advances).
  virtual void sleep(double seconds, bool wake_on_key) = 0;

  // Seconds since midnight, local time (virtual in headless mode).
  virtual double time_of_day() = 0;

  // Starts a square-wave tone and returns at once; the game goes on while it plays.
  virtual void tone(double hertz, double seconds) = 0;

  // Shows the screen model. The console calls it before every wait when the picture changed.
  virtual void present(const Screen& screen) = 0;

  // Keeps the screen as it is for up to `seconds`, or until a key arrives, which is taken
  // and dropped (a key skips the launcher's picture). This is not input to the game: a
  // recording leaves it out, since a replay has no picture to hold.
  virtual void hold(double seconds) {
    constexpr double kPass = 0.05;
    for (double held = 0; held < seconds; held += kPass) {
      sleep(kPass, true);
      if (poll_key() || stop_request()) return;
    }
  }

  // Set once the player asked from outside the game for it to end (closed the window, sent
  // SIGINT, SIGTERM or SIGHUP): the exit status the program is to end with. From then on
  // every wait returns at once, so the console sees it within a wait's first moments.
  virtual std::optional<int> stop_request() { return std::nullopt; }

  // Drops the keys typed ahead: those already buffered by the front end. A device whose keys
  // arrive only when asked for (the headless script) has none to drop.
  virtual void discard_keys() {}

  // Marks the keys that follow as secret (a password being typed) until called with false,
  // so that nothing writes them down.
  virtual void set_input_hidden(bool) {}

  // Where line input puts the next character typed (rows and columns 1-based), and whether
  // a cursor is shown there: only while a line is typed, never for single-key polls.
  virtual void set_cursor(int /*row*/, int /*column*/, bool /*visible*/) {}

  // Told of what the console shows, in order, for a transcript; ignored by the displays.
  virtual void transcribe(const ConsoleEvent&) {}
};

}  // namespace vorthane
