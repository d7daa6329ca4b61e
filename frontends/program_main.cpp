// PROGRAM: picks the display, wraps it for recording, and runs the game's flow.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "console/fatal.h"
#include "frontends/common/display_choice.h"
#include "frontends/common/fatal_report.h"
#include "frontends/common/program_options.h"
#include "frontends/common/recording_device.h"
#include "frontends/common/run_game.h"
#include "frontends/common/transcript_device.h"
#include "frontends/headless/dump.h"
#include "frontends/headless/headless_device.h"

using namespace vorthane;

namespace {

// How long the launcher's title picture stays up at least, when loading is instant.
constexpr double kTitleHoldSeconds = 2.0;

// Key scripts are typed by hand or written by tools; anything longer is a mistake (an
// endless input such as /dev/zero, a wrong file) and is refused rather than read forever.
constexpr size_t kMaxKeyScript = size_t{16} << 20;

// Reads the key script (`-`: standard input); false with a message when it cannot.
bool read_key_script(const std::string& name, std::string& text, std::string& error) {
  const std::string shown = name == "-" ? "standard input" : name;
  int fd = name == "-" ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the key script " + shown;
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  if (!ok) error = "the key script " + shown + " is a folder";
  char chunk[65536];
  while (ok) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) break;
    if (n < 0) {
      error = "cannot read the key script " + shown;
      ok = false;
    } else if (text.size() + static_cast<size_t>(n) > kMaxKeyScript) {
      error = "the key script " + shown + " is longer than 16 MiB";
      ok = false;
    } else {
      text.append(chunk, static_cast<size_t>(n));
    }
  }
  if (fd != 0) ::close(fd);
  return ok;
}

std::unique_ptr<Device> open_headless(const FrontendOptions& f, std::string& error) {
  std::string text;
  if (!f.keys_file.empty() && !read_key_script(f.keys_file, text, error)) return nullptr;
  double start = 0;
  parse_clock(f.clock, start);
  try {
    return std::make_unique<HeadlessDevice>(parse_script(text), start, f.dump_prefix);
  } catch (const ScriptError& e) {
    error = f.keys_file + ": " + e.what();
    return nullptr;
  }
}

// `window` tells whether the display that opened is the window.
std::unique_ptr<Device> open_display(const FrontendOptions& f, bool& window, std::string& error) {
  window = false;
  if (f.display == "headless") return open_headless(f, error);
  if (f.display == "terminal") {
    auto device = make_terminal_device(f);
    if (!device) error = "this is not a terminal of 80 x 25 or more";
    return device;
  }
  if (f.display == "window" || !named_display().empty()) {
    if (auto device = make_window_device(f)) {
      window = true;
      return device;
    }
  }
  if (auto device = make_terminal_device(f)) return device;
  error = "no display and no terminal of 80 x 25 or more (try --headless)";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  std::string error;
  // Messages may quote names typed on the command line: control characters are shown
  // escaped (printable) so that they cannot act on the terminal.
  if (!parse_program_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "PROGRAM: " << printable(error) << "\n" << kUsage;
    return 2;
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  const FrontendOptions& f = options.frontend;
  bool headless = f.display == "headless";
  bool window = false;
  std::unique_ptr<Device> device = open_display(f, window, error);
  if (!device) {
    std::cerr << "PROGRAM: " << printable(error) << "\n";
    return 2;
  }
  // The window and the terminal write their own transcript; the headless device is
  // wrapped here.
  std::unique_ptr<TranscriptDevice> transcript;
  Device* active = device.get();
  if (headless && !f.transcript_file.empty()) {
    transcript = std::make_unique<TranscriptDevice>(*device, f.transcript_file);
    if (!transcript->ok()) {
      std::cerr << "PROGRAM: cannot write " << printable(f.transcript_file) << "\n";
      return 2;
    }
    active = transcript.get();
  }
  std::unique_ptr<RecordingDevice> recorder;
  if (!f.record_file.empty()) {
    double start = 0;
    parse_clock(f.clock, start);
    recorder = std::make_unique<RecordingDevice>(*active, f.record_file, start);
    if (!recorder->ok()) {
      std::cerr << "PROGRAM: cannot write " << printable(f.record_file) << "\n";
      return 2;
    }
    active = recorder.get();
  }

  Console console(*active);
  double hold = options.screen_from.empty() || headless ? 0 : kTitleHoldSeconds;
  GameEnd end = run_game(console, options.screen_from, hold);
  int status = end.status;
  // The window closes with the game: the message on its screen is given time to be read.
  if (window && !end.message.empty()) keep_fatal_message_on_show(*device);
  if (headless) {
    try {
      write_dump(f.dump_prefix, console.screen());
    } catch (const FatalError& e) {
      std::cerr << "PROGRAM: cannot write the dump " << printable(f.dump_prefix) << ": " << e.what()
                << "\n";
      if (status == 0) status = 1;
    }
  }
  recorder.reset();
  transcript.reset();
  device.reset();  // gives the terminal back before anything is written to it
  if (!end.message.empty()) std::cerr << fatal_report(end.message, end.file) << "\n";
  return status;
}
