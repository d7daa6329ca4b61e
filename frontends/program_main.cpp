// PROGRAM: picks the display, wraps it for recording, and runs the game's flow.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "console/fatal.h"
#include "frontends/common/program_options.h"
#include "frontends/common/recording_device.h"
#include "frontends/common/run_game.h"
#include "frontends/headless/dump.h"
#include "frontends/headless/headless_device.h"

using namespace vorthane;

namespace {

// How long the launcher's title picture stays up at least, when loading is instant.
constexpr double kTitleHoldSeconds = 2.0;

std::unique_ptr<Device> open_headless(const FrontendOptions& f, std::string& error) {
  std::string text;
  if (f.keys_file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (!f.keys_file.empty()) {
    std::ifstream in(f.keys_file, std::ios::binary);
    if (!in) {
      error = "cannot read the key script " + f.keys_file;
      return nullptr;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  double start = 0;
  parse_clock(f.clock, start);
  try {
    return std::make_unique<HeadlessDevice>(parse_script(text), start, f.dump_prefix);
  } catch (const ScriptError& e) {
    error = f.keys_file + ": " + e.what();
    return nullptr;
  }
}

std::unique_ptr<Device> open_display(const FrontendOptions& f, std::string& error) {
  if (f.display == "headless") return open_headless(f, error);
  if (f.display == "terminal") {
    auto device = make_terminal_device(f);
    if (!device) error = "this is not a terminal of 80 x 25 or more";
    return device;
  }
  bool has_display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (f.display == "window" || has_display) {
    if (auto device = make_window_device(f)) return device;
  }
  if (auto device = make_terminal_device(f)) return device;
  error = "no display and no terminal of 80 x 25 or more (try --headless)";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  std::string error;
  if (!parse_program_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "PROGRAM: " << error << "\n" << kUsage;
    return 2;
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  const FrontendOptions& f = options.frontend;
  bool headless = f.display == "headless";
  std::unique_ptr<Device> device = open_display(f, error);
  if (!device) {
    std::cerr << "PROGRAM: " << error << "\n";
    return 2;
  }
  std::unique_ptr<RecordingDevice> recorder;
  Device* active = device.get();
  if (!f.record_file.empty()) {
    double start = 0;
    parse_clock(f.clock, start);
    recorder = std::make_unique<RecordingDevice>(*device, f.record_file, start);
    if (!recorder->ok()) {
      std::cerr << "PROGRAM: cannot write " << f.record_file << "\n";
      return 2;
    }
    active = recorder.get();
  }

  Console console(*active);
  double hold = options.screen_from.empty() || headless ? 0 : kTitleHoldSeconds;
  GameEnd end = run_game(console, options.screen_from, hold);
  int status = end.status;
  if (headless) {
    try {
      write_dump(f.dump_prefix, console.screen());
    } catch (const FatalError& e) {
      std::cerr << "PROGRAM: cannot write the dump " << f.dump_prefix << ": " << e.what() << "\n";
      if (status == 0) status = 1;
    }
  }
  recorder.reset();
  device.reset();  // gives the terminal back before anything is written to it
  if (!end.message.empty()) std::cerr << end.message << "\n";
  return status;
}
