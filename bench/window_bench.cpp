// The window benchmark: starts PROGRAM in a window under Xvfb and measures the idle CPU at
// a key wait and in the dungeon's polling loop, the peak memory, and the time from a key
// press to the window being drawn. Run through bench/window_bench.sh.
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "x_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vorthane::xtest::Child;
using vorthane::xtest::XSession;
using vorthane::xtest::Xvfb;

namespace {

struct Settings {
  std::string bin;
  std::string data;
  double seconds = 20;
  int trials = 200;
  std::string screenshot;  // where to keep the game's F12 picture of the dungeon's start
};

// A new character with an empty password, a party of it, and the way into the dungeon.
const char* const kCreate = "1BENCH{ENTER}{ENTER}2M2";
const char* const kToDungeon = "21{ENTER}{ENTER}99{ENTER}1";

fs::path game_folder(const Settings& settings) {
  std::string pattern = (fs::temp_directory_path() / "vorthane-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  for (const auto& entry : fs::directory_iterator(settings.data)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), pattern / entry.path().filename());
  }
  return pattern;
}

// Whether the game as built gets into the dungeon with these keys (checked headlessly).
bool dungeon_reachable(const Settings& settings) {
  const fs::path folder = game_folder(settings);
  std::ofstream(folder / "keys.txt") << kCreate << kToDungeon;
  Child run(settings.bin + "/PROGRAM", {"--headless", "--keys", "keys.txt", "--dump", "end"},
            folder.string(), {});
  bool reached = false;
  if (run.wait(30s) == 0) {
    std::ifstream dump(folder / "end.txt");
    std::stringstream text;
    text << dump.rdbuf();
    reached = text.str().find("mode: graphics") != std::string::npos &&
              text.str().find("OPTIONS:") != std::string::npos;
  }
  fs::remove_all(folder);
  return reached;
}

// Sends the keys of a script: plain characters and {ENTER}.
void send(XSession& session, const std::string& script) {
  std::string plain;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script.compare(i, 7, "{ENTER}") == 0) {
      session.type(plain);
      plain.clear();
      session.press("Return");
      i += 6;
    } else {
      plain += script[i];
    }
    std::this_thread::sleep_for(30ms);  // as a fast typist, and past the game's own pauses
  }
  session.type(plain);
}

// F12 in the game writes VORTHANE-0001.png into its folder; it is copied to `path`.
void keep_screenshot(XSession& session, const fs::path& folder, const std::string& path) {
  session.press("F12");
  const fs::path picture = folder / "VORTHANE-0001.png";
  for (int i = 0; i < 100 && !fs::exists(picture); ++i) std::this_thread::sleep_for(30ms);
  std::this_thread::sleep_for(100ms);  // written atomically: complete once it is there
  std::error_code error;
  fs::copy_file(picture, path, fs::copy_options::overwrite_existing, error);
  std::printf("  screenshot:                %s\n", error ? "not written" : path.c_str());
}

double idle_percent(Child& game, double seconds) {
  const double before = game.cpu_seconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return 100.0 * (game.cpu_seconds() - before) / seconds;
}

// The resident size now (VmRSS) in KiB.
long resident_kib(const Child& game) {
  std::ifstream in("/proc/" + std::to_string(game.pid()) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// From starting `program` to the first frame of its window that is not all one colour, in
// milliseconds (negative when none came within 10 s); the program is ended after it.
double first_picture_ms(XSession& session, const std::string& program,
                        const std::vector<std::string>& arguments, const fs::path& folder,
                        const std::string& display) {
  const auto spawn = std::chrono::steady_clock::now();
  Child child(program, arguments, folder.string(), {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"},
              (folder / "stderr.txt").string());
  double found = -1;
  while (std::chrono::steady_clock::now() - spawn < 10s && found < 0) {
    const auto window = session.find_window(child.pid(), 1ms);
    if (!window) continue;
    const auto frame = session.capture(*window);
    if (!frame || frame->pixels.empty()) continue;
    const bool one_colour = std::all_of(frame->pixels.begin(), frame->pixels.end(),
                                        [&](uint32_t p) { return p == frame->pixels.front(); });
    if (!one_colour) {
      found = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawn)
                  .count();
    }
  }
  kill(child.pid(), SIGTERM);
  child.wait(10s);
  return found;
}

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

int run(const Settings& settings) {
  if (!Xvfb::available()) {
    std::cerr << "window_bench: Xvfb is not installed\n";
    return 1;
  }
  Xvfb xvfb;
  if (!xvfb.ok()) {
    std::cerr << "window_bench: Xvfb did not start\n";
    return 1;
  }
  XSession session(xvfb.display());
  if (!session.ok()) {
    std::cerr << "window_bench: no XTest on " << xvfb.display() << "\n";
    return 1;
  }
  const bool dungeon = dungeon_reachable(settings);
  const fs::path folder = game_folder(settings);
  // START to the first picture (PICTURE.EXE), against PROGRAM started alone (its title
  // screen): one window, whose first frame is the picture.
  std::vector<double> from_start;
  std::vector<double> alone;
  for (int i = 0; i < 5; ++i) {
    from_start.push_back(first_picture_ms(session, settings.bin + "/START", {"--display", "window"},
                                          folder, xvfb.display()));
    alone.push_back(first_picture_ms(session, settings.bin + "/PROGRAM", {"--display", "window"},
                                     folder, xvfb.display()));
  }

  const auto spawn = std::chrono::steady_clock::now();
  Child game(settings.bin + "/PROGRAM", {"--display", "window"}, folder.string(),
             {"DISPLAY=" + xvfb.display(), "SDL_AUDIODRIVER=dummy"},
             (folder / "stderr.txt").string());
  const auto window = session.find_window(game.pid(), 10s);
  if (!window) {
    std::cerr << "window_bench: the window did not open; the game said:\n";
    std::ifstream said(folder / "stderr.txt");
    std::cerr << said.rdbuf();
    return 1;
  }
  const double open_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawn).count();
  session.focus(*window);
  const auto title = session.settled(*window, 500ms, 10s);
  std::printf("window benchmark: Xvfb %s, window %d x %d, %.0f s per measurement\n",
              xvfb.display().c_str(), title ? title->width : 0, title ? title->height : 0,
              settings.seconds);
  std::printf("  start to window:           %6.1f ms\n", open_ms);
  std::printf(
      "  start to first picture:    %6.1f ms median from START, %.1f ms from PROGRAM alone "
      "(5 runs each; goal: START no slower)\n",
      percentile(from_start, 0.5), percentile(alone, 0.5));

  const double key_wait = idle_percent(game, settings.seconds);
  std::printf("  idle at a key wait:        %6.2f %% of a core   (goal 0.0 %%)\n", key_wait);

  // Key to screen: typing and rubbing out a letter at the name prompt, each key echoed.
  send(session, "1");
  session.settled(*window, 300ms, 2s);  // the line's cursor blinks: it never settles
  const double line_wait = idle_percent(game, settings.seconds);
  std::printf(
      "  idle at line input:        %6.3f %% of a core   (goal <= 0.05 %%; the cursor "
      "blinking)\n",
      line_wait);
  session.watch_damage(*window);
  std::vector<double> latencies;
  int lost = 0;
  // A typed key redraws a whole character row; the cursor's blink only its bottom lines.
  const int character_rows = (title ? title->height : 480) / 25 / 2;
  for (int i = 0; i < settings.trials; ++i) {
    const auto latency = session.key_to_screen(i % 2 == 0 ? "a" : "BackSpace", character_rows);
    if (latency) {
      latencies.push_back(*latency * 1000);
    } else {
      ++lost;
    }
    std::this_thread::sleep_for(20ms);
  }
  std::printf(
      "  key to screen:             %6.2f ms median, %.2f ms 90th percentile, %.2f ms "
      "max over %zu keys%s   (goal median <= 2 ms)\n",
      percentile(latencies, 0.5), percentile(latencies, 0.9), percentile(latencies, 1.0),
      latencies.size(), lost ? (" (" + std::to_string(lost) + " not drawn)").c_str() : "");

  {
    // The window device alone in a polling loop at 20 passes a second.
    Child probe(settings.bin + "/window_poll_probe", {"0.05"}, folder.string(),
                {"DISPLAY=" + xvfb.display(), "SDL_AUDIODRIVER=dummy"});
    if (const auto probe_window = session.find_window(probe.pid(), 10s)) {
      session.settled(*probe_window, 300ms, 5s);
      const double polling = idle_percent(probe, settings.seconds);
      std::printf(
          "  polling loop, 20 passes/s: %6.2f %% of a core   (goal <= 0.2 %%; the "
          "device alone)\n",
          polling);
    }
    kill(probe.pid(), SIGTERM);
    probe.wait(10s);
  }
  long peak_before_password = 0;
  long dungeon_resident = 0;
  if (dungeon) {
    // The password hash of creation and choosing takes 64 MiB while it runs (Argon2id).
    peak_before_password = game.peak_kib();
    session.focus(*window);  // the probe's window took the keyboard
    send(session, std::string(kCreate).substr(1));
    session.settled(*window, 300ms, 5s);
    send(session, kToDungeon);
    session.settled(*window, 500ms, 10s);
    const double polling = idle_percent(game, settings.seconds);
    dungeon_resident = resident_kib(game);
    std::printf("  dungeon main loop:         %6.2f %% of a core   (goal <= 0.2 %%)\n", polling);
    if (!settings.screenshot.empty()) keep_screenshot(session, folder, settings.screenshot);
    // A step from key to screen: turning right and left in turn, each erasing the view and
    // drawing the new one. Every key also rolls for wandering monsters (10 in 3500); a
    // group met ends the count early, as the fight takes the keys.
    session.watch_damage(*window);
    std::vector<double> steps;
    int missed = 0;
    for (int i = 0; i < settings.trials / 2; ++i) {
      const auto latency = session.key_to_screen(i % 2 == 0 ? "r" : "l");
      if (latency) {
        steps.push_back(*latency * 1000);
      } else {
        ++missed;
      }
      std::this_thread::sleep_for(20ms);
    }
    std::printf(
        "  dungeon step, key to view: %6.2f ms median, %.2f ms 90th percentile, %.2f ms max "
        "over %zu keys%s   (goal median <= 2 ms)\n",
        percentile(steps, 0.5), percentile(steps, 0.9), percentile(steps, 1.0), steps.size(),
        missed ? (" (" + std::to_string(missed) + " not drawn)").c_str() : "");
  } else {
    std::printf(
        "  dungeon main loop:         not measured: this build does not reach the "
        "dungeon yet\n");
  }
  std::printf("  peak memory:               %6.1f MiB   (goal <= 16 MiB)\n",
              static_cast<double>(game.peak_kib()) / 1024.0);
  if (dungeon) {
    std::printf("    before the first password: %4.1f MiB; resident in the dungeon: %.1f MiB\n",
                static_cast<double>(peak_before_password) / 1024.0,
                static_cast<double>(dungeon_resident) / 1024.0);
  }

  kill(game.pid(), SIGTERM);  // SDL turns it into a window close: the game ends cleanly
  const auto status = game.wait(10s);
  fs::remove_all(folder);
  if (status != 0) {
    std::cerr << "window_bench: the game did not end cleanly on a window close\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--bin") {
      settings.bin = value;
    } else if (option == "--data") {
      settings.data = value;
    } else if (option == "--seconds") {
      settings.seconds = std::stod(value);
    } else if (option == "--trials") {
      settings.trials = std::stoi(value);
    } else if (option == "--screenshot") {
      settings.screenshot = fs::absolute(value).string();
    } else {
      std::cerr << "window_bench: unknown option " << option << "\n";
      return 2;
    }
  }
  if (settings.bin.empty() || settings.data.empty()) {
    std::cerr << "usage: window_bench --bin DIR --data DIR [--seconds S] [--trials N] "
                 "[--screenshot PNG]\n";
    return 2;
  }
  // The game runs in a folder of its own.
  settings.bin = fs::absolute(settings.bin).string();
  settings.data = fs::absolute(settings.data).string();
  try {
    return run(settings);
  } catch (const std::exception& e) {
    std::cerr << "window_bench: " << e.what() << "\n";
    return 1;
  }
}
