#pragma once
// A private X display for the window tests and the window benchmark: starts Xvfb, starts
// programs on it, finds their windows, types keys through XTest and reads the window's
// pixels back.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace vorthane::xtest {

// The window's pixels as 0xRRGGBB, row by row.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A child process with a time limit on waiting for it.
class Child {
 public:
  // Starts `program` with `arguments` in `folder`, with extra environment settings
  // ("NAME=value"); standard error goes to `error_file` when one is given.
  Child(const std::string& program, const std::vector<std::string>& arguments,
        const std::string& folder, const std::vector<std::string>& environment,
        const std::string& error_file = {});
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();  // kills it if it still runs

  pid_t pid() const { return pid_; }
  // The exit status, or nothing if it still runs after `limit` (-1 for killed by a signal).
  std::optional<int> wait(std::chrono::milliseconds limit);
  bool running();
  // CPU seconds used so far (user + system), peak resident memory in KiB.
  double cpu_seconds() const;
  long peak_kib() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Xvfb on a free display number; stopped again by the destructor.
class Xvfb {
 public:
  explicit Xvfb(const std::string& screen = "1280x1024x24");
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb();
  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"

  static bool available();  // Xvfb is installed

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class XSession {
 public:
  explicit XSession(const std::string& display);
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  ~XSession();
  bool ok() const { return display_ != nullptr; }

  // The mapped top-level window of process `pid`, waiting for it up to `limit`. Windows
  // may be replaced (START hands over to PROGRAM in the same process), so look again
  // whenever it matters.
  std::optional<unsigned long> find_window(pid_t pid, std::chrono::milliseconds limit);
  // Gives the window the keyboard.
  void focus(unsigned long window);
  // Types printable ASCII text, one key press for each character.
  void type(const std::string& text);
  // Presses a key by its X name ("Return", "BackSpace", "F12", "KP_5"), with modifiers held.
  void press(const std::string& key_name, const std::vector<std::string>& modifiers = {});
  std::optional<Capture> capture(unsigned long window);
  // Whether the window shows one colour only (nothing when it cannot be read); quicker
  // than a capture, for watching a window appear.
  std::optional<bool> one_colour(unsigned long window);
  // Paints the root window a plain colour, so that a window shown before anything is drawn
  // in it reads as one colour rather than as the root's pattern.
  void plain_root(uint32_t rgb);
  void resize(unsigned long window, int width, int height);
  // Asks the window to close, as a window manager's close button does.
  void close_window(unsigned long window);
  // Waits until the window's picture stops changing for `quiet` (up to `limit`).
  std::optional<Capture> settled(unsigned long window, std::chrono::milliseconds quiet,
                                 std::chrono::milliseconds limit);

  // Key to screen: presses the key and waits until the window is next drawn. Returns the
  // time in seconds, or nothing after one second.
  void watch_damage(unsigned long window);
  // Drawings less than `min_height` rows tall (a blinking cursor) do not count.
  std::optional<double> key_to_screen(const std::string& key_name, int min_height = 0);

 private:
  void key_event(unsigned int keycode, bool down);
  void drain();

  ::_XDisplay* display_ = nullptr;
  unsigned long damage_ = 0;
  int damage_event_ = 0;
};

// The environment a game under test runs in on `display`: no sound device, and the leak
// checker told about the display libraries' own allocations (and to keep its summary off
// the standard error the tests read).
std::vector<std::string> game_environment(const std::string& display);

}  // namespace vorthane::xtest
