#pragma once
// The terminal: the screen model drawn into an ordinary terminal of 80 x 25 or more (text as
// code page 437 in Unicode, pictures in braille), the keyboard read raw, the bell for the
// tone, the system clock for the time of day.
#include <chrono>
#include <optional>
#include <string>

#include "console/device.h"
#include "frontends/common/frontend.h"
#include "frontends/common/key_buffer.h"
#include "frontends/terminal/cell_picture.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/painter.h"

namespace vorthane {

class TerminalDevice final : public Device {
 public:
  // Takes a terminal already put in the game's modes by terminal_mode::enter().
  TerminalDevice(int input_fd, int output_fd, bool unicode);
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;
  ~TerminalDevice() override;

  // Shows a picture file on the graphics screen at once (the screen handed over by START).
  void show_picture_file(const std::string& name);
  // No bell for the tone (the --silent option).
  void set_silent(bool silent) { silent_ = silent; }

  std::optional<Key> poll_key() override;
  void wait_key() override;
  void discard_keys() override;
  void sleep(double seconds, bool wake_on_key) override;
  double time_of_day() override;
  void tone(double hertz, double seconds) override;
  void present(const Screen& screen) override;
  // The terminal's own cursor, shown at the insertion point while a line is typed.
  void set_cursor(int row, int column, bool visible) override;
  // SIGINT (Ctrl+C), SIGTERM, SIGHUP or SIGQUIT, or the terminal gone: 128 + the signal.
  std::optional<int> stop_request() override;

 private:
  using Clock = std::chrono::steady_clock;

  // Handles signals, reads what the keyboard sent and decodes it; records a stop request
  // when the program was asked to end or the terminal went away.
  void pump();
  void read_input();
  void take_keys();
  // Sleeps in poll() until input, a signal or the deadline (none: no time limit).
  void wait_for_input(std::optional<Clock::time_point> deadline);
  // Looks at the terminal's size: draws everything again, or asks for a larger terminal.
  void fit_to_size();
  void write_out(const std::string& bytes);
  // The bytes that show the cursor where line input wants it, or hide it.
  std::string cursor_bytes();

  int input_;
  int output_;
  bool unicode_;
  KeyDecoder decoder_;
  KeyBuffer keys_;
  Clock::time_point last_input_{};
  bool hung_up_ = false;
  bool output_lost_ = false;
  std::optional<int> stop_;

  Painter painter_;
  CellGrid wanted_{};
  bool too_small_ = false;
  Clock::time_point bell_quiet_until_{};
  bool silent_ = false;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_wanted_ = false;
  bool cursor_shown_ = false;  // the terminal shows its cursor now
};

// True when the locale's environment names UTF-8.
bool utf8_environment();

}  // namespace vorthane
