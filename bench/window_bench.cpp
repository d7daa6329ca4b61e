// The window benchmark: starts START and PROGRAM in a window under Xvfb and measures the
// time to the first picture, the idle CPU at a key wait, at line input and in the dungeon's
// polling loop, the peak memory with and without a password hashed, and the time from a key
// press to the window being drawn (typing, a menu change, a dungeon step). Run through
// bench/window_bench.sh.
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
  int starts = 15;         // runs of START and of PROGRAM alone for the first picture
  std::string screenshot;  // where to keep the game's F12 picture of the dungeon's start
};

// A new character with a password, a party of it, and the way into the dungeon.
const char* const kCreate = "1BENCH{ENTER}PW{ENTER}2M2";
const char* const kToDungeon = "21{ENTER}PW{ENTER}99{ENTER}1";
// The root window's colour: a window mapped before anything is drawn in it shows this.
constexpr uint32_t kRootColour = 0x336699;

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

struct FirstPicture {
  double ms = -1;             // negative when none came within 10 s
  bool blank_before = false;  // a window of it was seen showing one colour first
};

// From starting `program` to the first frame of its window that is not all one colour, in
// milliseconds, and whether a plain frame was seen before it; the program is ended after.
FirstPicture first_picture(XSession& session, const std::string& program,
                           const std::vector<std::string>& arguments, const fs::path& folder,
                           const std::string& display) {
  const auto spawn = std::chrono::steady_clock::now();
  Child child(program, arguments, folder.string(), {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"},
              (folder / "stderr.txt").string());
  FirstPicture result;
  while (std::chrono::steady_clock::now() - spawn < 10s && result.ms < 0) {
    const auto window = session.find_window(child.pid(), 0ms);
    if (!window) {
      std::this_thread::sleep_for(200us);
      continue;
    }
    const std::optional<bool> plain = session.one_colour(*window);
    if (!plain) continue;
    if (*plain) {
      result.blank_before = true;
    } else {
      result.ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawn)
              .count();
    }
  }
  kill(child.pid(), SIGTERM);
  child.wait(10s);
  return result;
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
  session.plain_root(kRootColour);
  const bool dungeon = dungeon_reachable(settings);
  const fs::path folder = game_folder(settings);
  // START to the first picture (PICTURE.EXE), against PROGRAM started alone (its title
  // screen): one window, whose first frame is the picture. The two take turns, each going
  // first in every other round, so a slow spell of the machine weighs on both alike.
  std::vector<double> from_start;
  std::vector<double> alone;
  int blank_start = 0;
  int blank_alone = 0;
  int missing = 0;
  for (int i = 0; i < settings.starts; ++i) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool start = (turn == 0) == (i % 2 == 0);
      const FirstPicture run =
          first_picture(session, settings.bin + (start ? "/START" : "/PROGRAM"),
                        {"--display", "window"}, folder, xvfb.display());
      if (run.ms < 0) {
        ++missing;
        continue;
      }
      (start ? from_start : alone).push_back(run.ms);
      if (run.blank_before) ++(start ? blank_start : blank_alone);
    }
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
      "  start to first picture:    %6.1f ms median from START (90th percentile %.1f), "
      "%.1f ms from PROGRAM alone (%.1f); %d runs each%s   (goal: START no slower)\n",
      percentile(from_start, 0.5), percentile(from_start, 0.9), percentile(alone, 0.5),
      percentile(alone, 0.9), settings.starts,
      missing ? (" (" + std::to_string(missing) + " without a picture)").c_str() : "");
  std::printf(
      "    plain frames before the picture: %d of START's runs, %d of PROGRAM's   (goal: "
      "none)\n",
      blank_start, blank_alone);

  const double key_wait = idle_percent(game, settings.seconds);
  std::printf("  idle at a key wait:        %6.2f %% of a core   (goal 0.0 %%)\n", key_wait);

  // A typed key redraws a whole character row; the cursor's blink only its bottom lines.
  const int character_rows = (title ? title->height : 480) / 25 / 2;
  // Key to screen for a menu change: the auxiliary menu and back to the main menu, which
  // renews the seed (SEED.INF) on the way.
  session.watch_damage(*window);
  std::vector<double> to_menu;
  std::vector<double> to_main;
  int menu_lost = 0;
  for (int i = 0; i < settings.trials; ++i) {
    const bool back = i % 2 == 1;
    const auto latency = session.key_to_screen(back ? "6" : "3", character_rows);
    if (latency) {
      (back ? to_main : to_menu).push_back(*latency * 1000);
    } else {
      ++menu_lost;
    }
    std::this_thread::sleep_for(20ms);
  }
  std::vector<double> menu_all = to_menu;
  menu_all.insert(menu_all.end(), to_main.begin(), to_main.end());
  std::printf(
      "  key to screen, menu change: %5.2f ms median, %.2f ms 90th percentile, %.2f ms max "
      "over %zu keys%s   (goal median <= 1 ms)\n",
      percentile(menu_all, 0.5), percentile(menu_all, 0.9), percentile(menu_all, 1.0),
      menu_all.size(), menu_lost ? (" (" + std::to_string(menu_lost) + " not drawn)").c_str() : "");
  std::printf("    back to the main menu: %.2f ms median; to the auxiliary menu: %.2f ms median\n",
              percentile(to_main, 0.5), percentile(to_menu, 0.5));
  if (settings.trials % 2 == 1) send(session, "6");  // the main menu again
  session.settled(*window, 300ms, 2s);

  // Key to screen: typing and rubbing out a letter at the name prompt, each key echoed.
  send(session, "1");
  session.settled(*window, 300ms, 2s);  // the line's cursor blinks: it never settles
  const double line_wait = idle_percent(game, settings.seconds);
  std::printf(
      "  idle at line input:        %6.3f %% of a core   (goal <= 0.05 %%; the cursor "
      "blinking)\n",
      line_wait);
  std::vector<double> latencies;
  int lost = 0;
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
      "  key to screen, typing:     %6.2f ms median, %.2f ms 90th percentile, %.2f ms "
      "max over %zu keys%s   (goal median <= 1 ms)\n",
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
    // The password hash of creation and choosing (Argon2id, 19 MiB) runs from here on.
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
  if (dungeon) {
    std::printf(
        "  peak memory, password typed: %4.1f MiB   (goal <= 40 MiB; created and chosen with "
        "a password)\n",
        static_cast<double>(game.peak_kib()) / 1024.0);
    std::printf(
        "  peak memory, no password:  %6.1f MiB   (goal <= 16 MiB; before the first)\n"
        "    resident in the dungeon: %.1f MiB\n",
        static_cast<double>(peak_before_password) / 1024.0,
        static_cast<double>(dungeon_resident) / 1024.0);
  } else {
    std::printf("  peak memory, no password:  %6.1f MiB   (goal <= 16 MiB)\n",
                static_cast<double>(game.peak_kib()) / 1024.0);
  }

  // The game saves the party out and ends with the signal's status.
  kill(game.pid(), SIGTERM);
  const auto status = game.wait(10s);
  fs::remove_all(folder);
  if (status != 128 + SIGTERM) {
    std::cerr << "window_bench: the game did not end cleanly on SIGTERM\n";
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
    } else if (option == "--starts") {
      settings.starts = std::stoi(value);
    } else if (option == "--screenshot") {
      settings.screenshot = fs::absolute(value).string();
    } else {
      std::cerr << "window_bench: unknown option " << option << "\n";
      return 2;
    }
  }
  if (settings.bin.empty() || settings.data.empty()) {
    std::cerr << "usage: window_bench --bin DIR --data DIR [--seconds S] [--trials N] "
                 "[--starts N] [--screenshot PNG]\n";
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
