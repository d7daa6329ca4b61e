#pragma once
// The console the game talks to: the screen model, the keyboard, line input, the tone, the
// time of day and the idle delay. It presents the screen through the Device before every
// wait, so every screen can be driven and checked headlessly.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/screen.h"

namespace vorthane {

enum class ItemKind { kText, kNumber };

// One item of line input: the text as typed (quotes removed) and, for a number item, its value.
struct InputItem {
  std::string text;
  float number = 0;
};

class Console {
 public:
  explicit Console(Device& device) : device_(device) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Device& device() { return device_; }

  // Screen operations (rows and columns 1-based).
  void select_text();
  void select_graphics();
  void clear();
  void locate(int row, int column) { screen_.locate(row, column); }
  void print(std::string_view text, bool line_end = false);
  void print_line(std::string_view text = {}) { print(text, true); }
  void print_number(float value, bool line_end = false);
  void tab(int column) { screen_.tab(column); }
  void print_using(std::string_view format, float value);
  void line(int x1, int y1, int x2, int y2, int colour = 1) {
    screen_.line(x1, y1, x2, y2, colour);
  }
  void rectangle(int x1, int y1, int x2, int y2, int colour = 1) {
    screen_.rectangle(x1, y1, x2, y2, colour);
  }
  void fill(int x1, int y1, int x2, int y2, int colour = 1) {
    screen_.fill(x1, y1, x2, y2, colour);
  }
  void write_byte(int offset, int value);
  // Loads a picture file (0xFD header) into the graphics buffer from offset 0.
  void load_picture(const std::string& name);
  // The same with the picture's bytes already read.
  void load_picture(const std::vector<uint8_t>& data);

  // Keyboard. poll_key returns at once; get_key sleeps until a key arrives.
  std::optional<Key> poll_key();
  Key get_key();
  // Waits for a key whose digit value lies in low..high and returns that value.
  int get_digit(int low, int high);
  // Waits for Y or N (either case) and returns true for yes.
  bool get_yes_no();
  // Drops the keys typed ahead ("discard the keys typed ahead"); never a loop of polls.
  void discard_keys() { device_.discard_keys(); }
  // Keys read while hidden are secret: the device keeps them out of any record.
  void set_input_hidden(bool hidden) { device_.set_input_hidden(hidden); }

  // Line input: prompt (with "? " unless prompt_only), echo, items split at commas,
  // "?Redo from start" until the line has the items asked for.
  std::vector<InputItem> read_line(std::string_view prompt, const std::vector<ItemKind>& kinds,
                                   bool prompt_only = false);
  std::string read_text(std::string_view prompt, bool prompt_only = false);
  float read_number(std::string_view prompt, bool prompt_only = false);

  // Sound, time and waiting.
  void tone(double hertz, double ticks);  // a tick is 1/18.2 second
  void beep();
  std::string time_of_day();  // "HH:MM:SS"
  // The idle counting pause after messages: `steps` steps of the delay loop.
  void idle(double steps);
  // Sleeps one pass of a polling loop, waking early for a key.
  void wait_pass(double seconds);
  // Shows the screen for up to `seconds`; a key ends it early and is dropped.
  void hold(double seconds);

  // Presents the screen if it changed. Called before every wait; front ends call it at exit.
  void present();

 private:
  // Throws StopRequested once the device says the player asked for the game to end: every
  // poll and wait ends with this check.
  void check_stop();
  std::string edit_line();
  // Tells the device what is about to be printed where, for a transcript.
  void transcribe_text(ConsoleEvent::Kind kind, std::string_view text);
  // Tells the device of an event with no place on the screen.
  void transcribe_event(ConsoleEvent::Kind kind, std::string_view text = {}, double steps = 0);

  Device& device_;
  Screen screen_;
};

// Hides the keys read while it lives (a password entry).
class HiddenInput {
 public:
  explicit HiddenInput(Console& console) : console_(console) { console_.set_input_hidden(true); }
  ~HiddenInput() { console_.set_input_hidden(false); }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;

 private:
  Console& console_;
};

// Digit value of a key: 1..9 for the keys "1".."9", 0 for every other key.
int digit_value(const Key& key);
// A lower-case letter counts as its capital: codes above 96 are lowered by 32.
int upper_code(const Key& key);

// Seconds one step of the idle delay lasts; 6000 steps make a pause of 1.5 seconds.
inline constexpr double kDelayStepSeconds = 0.00025;

}  // namespace vorthane
