// START: puts the title picture on the graphics screen and hands over to PROGRAM, which
// takes its place. In a window it hands the picture over without showing it itself, so the
// launch is one window whose first frame is the picture. PROGRAM is always the one beside START,
// never one found through PATH.
//
// START never opens a window itself: PROGRAM does, and shows a bad picture's error in it as
// it shows its own. So START does not load the window's libraries, and starting through it
// costs little more than starting PROGRAM.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/block_image.h"
#include "console/console.h"
#include "console/fatal.h"
#include "frontends/common/display_choice.h"
#include "frontends/common/fatal_report.h"
#include "frontends/common/frontend.h"
#include "frontends/common/program_options.h"

using namespace vorthane;

namespace {

constexpr const char* kPicture = "PICTURE.EXE";
constexpr const char* kProgram = "PROGRAM";

constexpr const char* kStartUsage =
    "usage: START [--display window|terminal|headless] [--scale N] [--scaling sharp|nearest]\n"
    "             [--fullscreen] [--phosphor white|green|amber] [--silent]\n"
    "             [--record FILE] [--transcript FILE]\n"
    "       START --headless [--keys FILE] [--dump PREFIX] [--clock HH:MM:SS]\n";

// Headless START shows nothing: it checks the picture and hands the script to PROGRAM.
class NoDisplay : public Device {
 public:
  std::optional<Key> poll_key() override { return std::nullopt; }
  void wait_key() override { throw SessionEnd(0); }
  void sleep(double, bool) override {}
  double time_of_day() override { return 0; }
  void tone(double, double) override {}
  void present(const Screen&) override {}
};

// Where the window is to be used, START opens none: PROGRAM's window is the only one, and
// its first frame is the picture (or the picture's error).
bool window_wanted(const FrontendOptions& options) {
  if (options.display == "window") return true;
  return options.display.empty() && !named_display().empty();
}

// Opens the display where the window is not wanted: the terminal (or none, headless).
// `display` becomes the kind that opened, so PROGRAM opens the same.
std::unique_ptr<Device> open_display(FrontendOptions& options, std::string& error) {
  if (options.display == "headless") return std::make_unique<NoDisplay>();
  if (auto device = make_terminal_device(options)) {
    options.display = "terminal";
    return device;
  }
  error = "no display and no terminal of 80 x 25 or more (try --headless)";
  return nullptr;
}

// The folder START itself was started from.
std::string own_folder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string exe(path.data(), static_cast<size_t>(length));
  return exe.substr(0, exe.rfind('/') + 1);
}

// A fatal error met before the hand-over: the message the screen shows, and the file and
// folder the report on standard error names.
struct Problem {
  std::string message;
  std::string file;
  std::string folder;  // empty: the current folder
};

// Shows a fatal error on the screen as the platform does.
void show(Console& console, const std::string& message) {
  Screen& screen = console.screen();
  if (screen.column() != 1) screen.new_line();
  screen.print(message, true);
  try {
    console.present();
  } catch (const SessionEnd&) {
  }
}

// Gives the display back, then reports the error on standard error and ends.
int stop(std::unique_ptr<Device>& device, const Problem& problem) {
  device.reset();
  std::cerr << fatal_report(problem.message, problem.file, problem.folder) << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  std::string error;
  if (!parse_program_options(std::vector<std::string>(argv + 1, argv + argc), options, error) ||
      !options.screen_from.empty()) {
    if (error.empty()) error = "unknown option: --screen-from";
    std::cerr << "START: " << error << "\n" << kStartUsage;
    return 2;
  }
  if (options.help) {
    std::cout << kStartUsage;
    return 0;
  }
  FrontendOptions& frontend = options.frontend;
  const std::string folder = own_folder();
  const std::string program = folder + kProgram;
  const Problem program_missing{kFileNotFound, kProgram, folder};
  const bool program_there = access(program.c_str(), X_OK) == 0;
  // In a window PROGRAM checks the picture as it shows it; elsewhere it is checked here
  // before anything is shown.
  const bool hand_over_only = window_wanted(frontend);
  if (hand_over_only && !program_there) {
    // No window without PROGRAM: the error goes to standard error only.
    std::cerr << fatal_report(program_missing.message, program_missing.file, program_missing.folder)
              << "\n";
    return 1;
  }
  std::unique_ptr<Device> device;
  if (!hand_over_only) {
    std::optional<Problem> problem;
    std::vector<uint8_t> picture;
    try {
      picture = load_block_image(kPicture);
    } catch (const FatalError& e) {
      problem = Problem{e.what(), e.file(), {}};
    }
    if (!problem && !program_there) problem = program_missing;
    device = open_display(frontend, error);
    if (!device) {
      std::cerr << "START: " << error << "\n";
      return 2;
    }
    {
      Console console(*device);
      if (problem) {
        show(console, problem->message);
      } else {
        // The terminal draws the picture at once; PROGRAM draws it again as it starts.
        console.select_graphics();
        console.load_picture(picture);
        console.present();
      }
    }
    if (problem) return stop(device, *problem);
  }
  // The terminal is given back before PROGRAM takes it; PROGRAM shows the same picture at
  // once.
  device.reset();

  std::vector<std::string> arguments{program};
  for (const std::string& argument : display_arguments(frontend)) arguments.push_back(argument);
  arguments.insert(arguments.end(), {"--screen-from", kPicture});
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::fflush(nullptr);
  execv(program.c_str(), pointers.data());
  std::cerr << fatal_report(program_missing.message, program_missing.file, program_missing.folder)
            << "\n";
  return 1;
}
