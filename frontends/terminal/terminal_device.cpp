#include "frontends/terminal/terminal_device.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/screen.h"
#include "frontends/common/display_choice.h"
#include "frontends/common/transcript_device.h"
#include "frontends/terminal/terminal_mode.h"

namespace vorthane {

namespace {

// A lone Esc is the Esc key when nothing follows it within this time.
constexpr auto kEscapeWait = std::chrono::milliseconds(30);
// The bell is rung at most once while an earlier tone would still sound.
constexpr double kShortestBell = 0.1;

constexpr const char* kTooSmall = "VORTHANE needs a terminal of 80 x 25 or more.";

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  bool fits() const { return columns >= kColumns && rows >= kRows; }
};

TerminalSize terminal_size(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
  return {ws.ws_col, ws.ws_row};
}

}  // namespace

bool utf8_environment() {
  // The first of these that is set decides, as for every program that uses the locale.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string text(value);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("utf-8") != std::string::npos || text.find("utf8") != std::string::npos;
  }
  return false;
}

TerminalDevice::TerminalDevice(int input_fd, int output_fd, bool unicode)
    : input_(input_fd), output_(output_fd), unicode_(unicode) {
  for (CellRow& row : wanted_) row.fill(U' ');
  fit_to_size();
}

TerminalDevice::~TerminalDevice() {
  terminal_mode::leave();
  terminal_mode::end_by_signal();
}

void TerminalDevice::show_picture_file(const std::string& name) {
  try {
    const std::vector<uint8_t> data = load_block_image(name);
    Screen screen;
    screen.select(ScreenMode::kGraphics);
    screen.load_buffer(data.data(), data.size());
    present(screen);
  } catch (const FatalError&) {
    // The game loads the same file and reports the error itself.
  }
}

std::optional<int> TerminalDevice::stop_request() {
  return stop_;
}

std::optional<Key> TerminalDevice::poll_key() {
  pump();
  return keys_.pop();
}

// Keys that reached the terminal before now are typed ahead: read them in, then drop them.
void TerminalDevice::discard_keys() {
  pump();
  keys_.clear();
}

void TerminalDevice::wait_key() {
  for (;;) {
    pump();
    if (!keys_.empty() || stop_) return;
    wait_for_input(std::nullopt);
  }
}

void TerminalDevice::sleep(double seconds, bool wake_on_key) {
  if (!(seconds > 0)) seconds = 0;  // also refuses NaN
  seconds = std::min(seconds, 86400.0);
  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(seconds));
  for (;;) {
    pump();
    if (wake_on_key && !keys_.empty()) return;
    if (stop_ || Clock::now() >= deadline) return;
    wait_for_input(deadline);
  }
}

double TerminalDevice::time_of_day() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void TerminalDevice::tone(double, double seconds) {
  // A terminal has no tone generator: the bell stands in for it. The sound device is never
  // opened here, so no sound library writes into the game's screen.
  if (silent_) return;
  const Clock::time_point now = Clock::now();
  if (now < bell_quiet_until_) return;
  if (!(seconds > kShortestBell)) seconds = kShortestBell;
  seconds = std::min(seconds, 10.0);
  bell_quiet_until_ =
      now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  write_out("\a");
}

void TerminalDevice::present(const Screen& screen) {
  wanted_ = render_cells(screen, unicode_);
  if (too_small_) return;
  std::string out = painter_.update(wanted_);
  out += cursor_bytes();  // after the drawing, which moves the cursor
  write_out(out);
}

void TerminalDevice::set_cursor(int row, int column, bool visible) {
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_column_ = std::clamp(column, 1, kColumns);
  cursor_wanted_ = visible;
  if (!too_small_) write_out(cursor_bytes());
}

std::string TerminalDevice::cursor_bytes() {
  std::string out;
  if (cursor_wanted_) {
    // Drawing moves the cursor about: it goes back to the insertion point after every update.
    out += painter_.place_cursor(cursor_row_, cursor_column_);
    if (!cursor_shown_) out += "\x1b[?25h";
  } else if (cursor_shown_) {
    out += "\x1b[?25l";
  }
  cursor_shown_ = cursor_wanted_;
  return out;
}

void TerminalDevice::pump() {
  const terminal_mode::Events events = terminal_mode::take_events();
  if (events.resized || events.continued) fit_to_size();
  // A signal asking the program to end, or a terminal that went away, is a stop request:
  // the waits return and the game puts the party away before it ends.
  if (events.end_signal != 0 && !stop_) stop_ = 128 + events.end_signal;
  read_input();
  if (hung_up_ && !stop_) stop_ = 128 + SIGHUP;
  if (decoder_.incomplete() && Clock::now() - last_input_ >= kEscapeWait) decoder_.time_out();
  take_keys();
}

void TerminalDevice::read_input() {
  char bytes[256];
  for (;;) {
    const ssize_t n = read(input_, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.feed(std::string_view(bytes, static_cast<size_t>(n)));
      last_input_ = Clock::now();
      if (static_cast<size_t>(n) < sizeof bytes) return;
    } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      return;  // raw mode with VMIN 0: nothing more typed yet
    } else if (errno != EINTR) {
      hung_up_ = true;
      return;
    }
  }
}

void TerminalDevice::take_keys() {
  while (std::optional<Key> key = decoder_.next()) {
    // Typed keys stop at the PC's 15, so a held key cannot run on long after it is let go;
    // pasted text queues in full.
    if (decoder_.in_paste()) {
      keys_.push_pasted(*key);
    } else {
      keys_.push(*key);
    }
  }
}

void TerminalDevice::wait_for_input(std::optional<Clock::time_point> deadline) {
  // An unfinished escape sequence is settled once the Esc wait is over.
  if (decoder_.incomplete()) {
    const Clock::time_point settle = last_input_ + kEscapeWait;
    deadline = deadline ? std::min(*deadline, settle) : settle;
  }
  int timeout = -1;
  if (deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 24LL * 3600 * 1000));
  }
  pollfd fds[2] = {{input_, POLLIN, 0}, {terminal_mode::wake_fd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeout);
  if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    // Input that is still there is read first; a terminal that is gone ends the session.
    if (!(fds[0].revents & POLLIN)) hung_up_ = true;
  }
  if (ready > 0 && (fds[0].revents & POLLIN)) {
    // One byte is read here so that "readable, but nothing to read" (the terminal closed)
    // ends the session instead of waking poll() again and again.
    char byte;
    const ssize_t n = read(input_, &byte, 1);
    if (n == 1) {
      decoder_.feed(std::string_view(&byte, 1));
      last_input_ = Clock::now();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      hung_up_ = true;
    }
  }
}

void TerminalDevice::fit_to_size() {
  const TerminalSize size = terminal_size(output_);
  std::string out = painter_.clear();
  // Too small a terminal shows only a request to enlarge it; the game goes on unseen and
  // is drawn in full once the terminal is large enough again.
  too_small_ = size.columns > 0 && !size.fits();
  // After a return from the background the terminal's modes were set again, cursor hidden.
  cursor_shown_ = false;
  if (too_small_) {
    out += "\x1b[?25l";
    out += kTooSmall;
  } else {
    out += painter_.update(wanted_);
    out += cursor_bytes();
  }
  write_out(out);
}

void TerminalDevice::write_out(const std::string& bytes) {
  if (output_lost_ || bytes.empty()) return;
  // A terminal that is only slow is waited for; one that went away is given up, and input
  // will notice it too.
  if (!terminal_mode::write_all(output_, bytes.data(), bytes.size(), false)) output_lost_ = true;
}

std::unique_ptr<Device> make_terminal_device(const FrontendOptions& options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  if (!terminal_size(STDOUT_FILENO).fits()) return nullptr;
  if (terminal_mode::is_open()) return nullptr;
  const bool unicode = utf8_environment();
  // Started on its own with no display to open, the game says why it uses the terminal
  // (a window that could not open has said so already).
  if (options.display.empty() && options.handover.empty() && named_display().empty()) {
    say_playing_in_terminal(kNoDisplayNamed);
  }
  // PROGRAM started by START says nothing: START has said it already.
  if (!unicode && options.handover.empty()) {
    std::fprintf(stderr,
                 "VORTHANE: the locale is not UTF-8, so the terminal shows ASCII stand-ins for "
                 "the line, block and picture characters (start it with LANG=C.UTF-8 for "
                 "the real ones).\n");
  }
  std::FILE* transcript = open_transcript(options.transcript_file);
  if (!terminal_mode::enter(STDIN_FILENO, STDOUT_FILENO)) {
    if (transcript) std::fclose(transcript);
    return nullptr;
  }
  auto device = std::make_unique<TerminalDevice>(STDIN_FILENO, STDOUT_FILENO, unicode);
  device->set_silent(options.silent);
  if (!options.handover.empty()) device->show_picture_file(options.handover);
  return with_transcript(std::move(device), transcript);
}

}  // namespace vorthane
