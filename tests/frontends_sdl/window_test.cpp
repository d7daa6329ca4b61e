// The game in a real window under Xvfb: what the window shows is what the console's model
// holds, keys typed into it reach the game, START hands its picture over, and closing the
// window ends the game. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "console/block_image.h"
#include "console/record_file.h"
#include "frontends/common/fatal_report.h"
#include "frontends/common/png_image.h"
#include "tests/support/scenario.h"
#include "x_session.h"

namespace vorthane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using xtest::Capture;

std::string bin(const std::string& name) {
  const char* folder = std::getenv("VORTHANE_BIN");
  return std::string(folder ? folder : ".") + "/" + name;
}

// The picture a 640 x 480 window shows for a 640 x 200 image (1 = lit), scaled the window's
// default way (sharp) or, as the screenshots are, nearest neighbour.
Capture expected_window(const std::vector<uint8_t>& lit, uint32_t colour = 0xFFFFFF,
                        Scaling scaling = Scaling::kSharp, int width = kPngWidth,
                        int height = kPngHeight) {
  Capture out;
  out.width = width;
  out.height = height;
  ScreenImage image{};
  std::copy_n(lit.begin(), std::min(lit.size(), image.size()), image.begin());
  PictureScaler scaler(scaling);
  scaler.place(width, height);
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  scaler.draw(image, 0, kHeight, out.pixels.data(), width, colour, 0);
  return out;
}

// The model: the same keys through the headless game, its dump's picture (PBM) as pixels.
// Without the data files the game stops at once with its fatal error on the screen.
std::vector<uint8_t> headless_model(const std::string& keys, bool data = true) {
  const fs::path folder = fs::current_path() / "model";
  fs::create_directory(folder);
  for (const auto& entry : fs::directory_iterator(std::getenv("VORTHANE_DATA"))) {
    if (data && entry.is_regular_file()) {
      fs::copy_file(entry.path(), folder / entry.path().filename());
    }
  }
  std::ofstream(folder / "keys.txt") << keys;
  xtest::Child run(bin("PROGRAM"), {"--headless", "--keys", "keys.txt", "--dump", "model"},
                   folder.string(), {}, "stderr.txt");
  EXPECT_EQ(run.wait(20s), data ? 0 : 1);
  std::vector<uint8_t> pbm;
  EXPECT_TRUE(read_file_bytes((folder / "model.pbm").string(), pbm));
  const std::string header = "P4\n640 200\n";
  std::vector<uint8_t> lit;
  if (pbm.size() != header.size() + kWidth / 8 * kHeight) return lit;
  for (size_t i = header.size(); i < pbm.size(); ++i) {
    for (int bit = 7; bit >= 0; --bit) lit.push_back(((pbm[i] >> bit) & 1) ? 0 : 1);
  }
  fs::remove_all(folder);
  return lit;
}

// How many pixels differ; the first few are reported.
int differences(const Capture& got, const Capture& want) {
  if (got.width != want.width || got.height != want.height) {
    ADD_FAILURE() << "window " << got.width << " x " << got.height << ", expected " << want.width
                  << " x " << want.height;
    return -1;
  }
  int count = 0;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      if (got.at(x, y) != want.at(x, y) && ++count <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got.at(x, y)
                      << ", expected " << want.at(x, y);
      }
    }
  }
  return count;
}

std::optional<Capture> read_png(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(name, bytes)) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Capture out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    out.pixels.push_back(static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
  }
  return out;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef VORTHANE_WINDOW_BUILT
    GTEST_SKIP() << "built without the SDL window";
#endif
    if (!xtest::Xvfb::available()) GTEST_SKIP() << "Xvfb is not installed";
    xvfb_ = std::make_unique<xtest::Xvfb>();
    ASSERT_TRUE(xvfb_->ok()) << "Xvfb did not start";
    session_ = std::make_unique<xtest::XSession>(xvfb_->display());
    ASSERT_TRUE(session_->ok()) << "no XTest on " << xvfb_->display();
    testing::install_game_data();
  }

  std::vector<std::string> environment() const {
    return xtest::game_environment(xvfb_->display());
  }

  // Waits until some window of `pid` shows `want`; returns that window.
  std::optional<unsigned long> wait_for_picture(pid_t pid, const Capture& want,
                                                std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (auto window = session_->find_window(pid, 100ms)) {
        if (auto got = session_->capture(*window); got && got->pixels == want.pixels) {
          return window;
        }
      }
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }

  testing::TempDir dir_;
  std::unique_ptr<xtest::Xvfb> xvfb_;
  std::unique_ptr<xtest::XSession> session_;
};

TEST_F(WindowTest, ShowsTheModelTakesKeysAndQuits) {
  const Capture title = expected_window(headless_model(""));
  const std::vector<uint8_t> auxiliary_model = headless_model("3");
  const Capture auxiliary = expected_window(auxiliary_model);

  xtest::Child game(bin("PROGRAM"), {"--display", "window", "--scale", "1"}, dir_.path().string(),
                    environment());
  const auto window = wait_for_picture(game.pid(), title, 10s);
  ASSERT_TRUE(window) << "no window showing the title screen";
  session_->focus(*window);

  session_->type("3");
  ASSERT_TRUE(wait_for_picture(game.pid(), auxiliary, 5s)) << "the auxiliary menu never showed";
  const auto shown = session_->capture(*window);
  ASSERT_TRUE(shown);
  EXPECT_EQ(differences(*shown, auxiliary), 0);

  // F12 saves the screen in the game folder and leaves the game's screen alone.
  session_->press("F12");
  std::optional<Capture> saved;
  for (int i = 0; i < 200 && !saved; ++i) {
    std::this_thread::sleep_for(10ms);
    saved = read_png("VORTHANE-0001.png");
  }
  ASSERT_TRUE(saved) << "no screenshot";
  EXPECT_EQ(differences(*saved, expected_window(auxiliary_model, 0xFFFFFF, Scaling::kNearest)), 0);
  EXPECT_EQ(differences(*session_->capture(*window), auxiliary), 0);

  session_->type("7");
  EXPECT_EQ(game.wait(10s), 0);
}

// At line input the window blinks an underscore (the cell's two bottom lines) at the
// insertion point: every frame is the game's screen with the cursor lit or not, and both come.
TEST_F(WindowTest, LineInputBlinksTheCursorInTheWindow) {
  const std::vector<uint8_t> before = headless_model("1A");
  const std::vector<uint8_t> typed = headless_model("1AB");
  // The cell B went into; the cursor stands in the next one.
  int first = -1;
  for (size_t i = 0; i < typed.size() && first < 0; ++i) {
    if (typed[i] != before[i]) first = static_cast<int>(i);
  }
  ASSERT_GE(first, 0);
  const int cell_x = first % kWidth / 8 * 8 + 8;
  const int cell_y = first / kWidth / 8 * 8;
  std::vector<uint8_t> lit = typed;
  for (int y = cell_y + 6; y < cell_y + 8; ++y) {
    std::fill_n(lit.begin() + y * kWidth + cell_x, 8, uint8_t{1});
  }
  const Capture off = expected_window(typed);
  const Capture on = expected_window(lit);

  xtest::Child game(bin("PROGRAM"), {"--display", "window", "--scale", "1"}, dir_.path().string(),
                    environment());
  const auto window = wait_for_picture(game.pid(), expected_window(headless_model("")), 10s);
  ASSERT_TRUE(window);
  session_->focus(*window);
  session_->type("1AB");
  ASSERT_TRUE(wait_for_picture(game.pid(), on, 5s) || wait_for_picture(game.pid(), off, 5s));
  int lit_frames = 0;
  int dark_frames = 0;
  for (int i = 0; i < 40; ++i) {
    const auto frame = session_->capture(*window);
    ASSERT_TRUE(frame);
    if (frame->pixels == on.pixels) {
      ++lit_frames;
    } else {
      EXPECT_EQ(differences(*frame, off), 0) << "neither the cursor lit nor dark";
      ++dark_frames;
    }
    std::this_thread::sleep_for(25ms);
  }
  EXPECT_GT(lit_frames, 0);
  EXPECT_GT(dark_frames, 0);
}

TEST_F(WindowTest, StartHandsItsPictureToTheGameWindow) {
  std::vector<uint8_t> buffer(kBufferSize);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i * 37 % 251);
  testing::write_bytes("PICTURE.EXE", make_block_image(buffer));
  std::vector<uint8_t> lit(kWidth * kHeight);
  ScreenImage image;
  render_buffer(buffer.data(), buffer.size(), image);
  std::copy(image.begin(), image.end(), lit.begin());
  const Capture picture = expected_window(lit, 0x33FF33);
  const Capture title = expected_window(headless_model(""), 0x33FF33);

  xtest::Child start(bin("START"), {"--display", "window", "--scale", "1", "--phosphor", "green"},
                     dir_.path().string(), environment());
  // START opens no window of its own: PROGRAM (the same process) opens the only one, whose
  // first frame is the picture, and keeps it up a moment before the title screen.
  // (Between the window's mapping and its first drawing the display may show it blank for
  // a moment; no picture of the game's comes before the title picture.)
  const auto one_colour = [](const Capture& c) {
    return std::all_of(c.pixels.begin(), c.pixels.end(),
                       [&c](uint32_t p) { return p == c.pixels.front(); });
  };
  std::optional<unsigned long> first;
  std::optional<Capture> first_frame;
  for (int i = 0; i < 2000 && !first_frame; ++i) {
    first = session_->find_window(start.pid(), 5ms);
    if (first) first_frame = session_->capture(*first);
    if (first_frame && one_colour(*first_frame)) first_frame.reset();
  }
  ASSERT_TRUE(first_frame) << "no window";
  EXPECT_EQ(differences(*first_frame, picture), 0) << "the first frame seen is not the picture";
  ASSERT_TRUE(wait_for_picture(start.pid(), picture, 10s)) << "the picture never showed";
  const auto game_window = wait_for_picture(start.pid(), title, 10s);
  ASSERT_TRUE(game_window) << "the title screen never showed";
  EXPECT_EQ(*game_window, *first);  // one window from launch to menu

  // Closing the window ends the game as its quit option does.
  session_->close_window(*game_window);
  EXPECT_EQ(start.wait(10s), 0);
}

// START opens no window even for a bad picture: it hands over, and the game, in its window,
// meets the error as it loads the picture (its transcript begins there) and ends with it.
TEST_F(WindowTest, StartHandsABadPictureToTheGame) {
  testing::write_bytes("PICTURE.EXE", {0xFD, 0, 0});  // a header and nothing more
  xtest::Child start(bin("START"),
                     {"--display", "window", "--scale", "1", "--transcript", "shown.txt"},
                     dir_.path().string(), environment(), "stderr.txt");
  EXPECT_EQ(start.wait(10s), 1);
  EXPECT_EQ(testing::read_text("shown.txt"), "MODE GRAPHICS\n");
  EXPECT_NE(testing::read_text("stderr.txt").find("Input past end"), std::string::npos);
}

TEST_F(WindowTest, SurvivesATinyWindowAndAKeyFlood) {
  const Capture title = expected_window(headless_model(""));
  xtest::Child game(bin("PROGRAM"), {"--display", "window", "--scale", "1"}, dir_.path().string(),
                    environment());
  const auto window = wait_for_picture(game.pid(), title, 10s);
  ASSERT_TRUE(window);
  session_->focus(*window);
  session_->resize(*window, 1, 1);
  std::this_thread::sleep_for(300ms);
  session_->type(std::string(2000, '5'));  // ignored by the title screen, many times over
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(game.running());
  session_->resize(*window, 640, 480);
  EXPECT_TRUE(wait_for_picture(game.pid(), title, 5s)) << "no title after the resize";
  EXPECT_TRUE(game.running());
  session_->close_window(*window);
  EXPECT_EQ(game.wait(10s), 0);
}

}  // namespace
}  // namespace vorthane

namespace vorthane {
namespace {

// Waits until the window is `width` x `height` and shows `want`.
bool shows_within(xtest::XSession& session, unsigned long window, const Capture& want,
                  std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (auto got = session.capture(window); got && got->width == want.width &&
                                            got->height == want.height &&
                                            got->pixels == want.pixels) {
      return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  if (auto got = session.capture(window)) {
    if (got->width == want.width && got->height == want.height) {
      ADD_FAILURE() << "shows something else: " << differences(*got, want) << " pixels differ";
    } else {
      ADD_FAILURE() << "window " << got->width << " x " << got->height;
    }
  }
  return false;
}

TEST_F(WindowTest, EvenPixelsAtAnySizeAndFullscreenWithoutAWindowManager) {
  const std::vector<uint8_t> model = headless_model("");
  xtest::Child game(bin("PROGRAM"), {"--display", "window", "--scale", "1"}, dir_.path().string(),
                    environment());
  const auto window = wait_for_picture(game.pid(), expected_window(model), 10s);
  ASSERT_TRUE(window);
  session_->focus(*window);
  // A window narrower than 640 shows the whole picture, shrunk to fit.
  session_->resize(*window, 400, 300);
  EXPECT_TRUE(shows_within(*session_, *window,
                           expected_window(model, 0xFFFFFF, Scaling::kSharp, 400, 300), 5s))
      << "the narrow window does not show the picture shrunk to fit";
  session_->resize(*window, 900, 640);  // kept inside the screen
  EXPECT_TRUE(shows_within(*session_, *window,
                           expected_window(model, 0xFFFFFF, Scaling::kSharp, 900, 640), 5s));
  // Xvfb runs no window manager, so nothing makes the window fullscreen, though SDL takes
  // it to be: the picture follows the window's real size and is still shown whole.
  session_->press("F11");
  std::this_thread::sleep_for(300ms);
  const auto after = session_->capture(*window);
  ASSERT_TRUE(after);
  EXPECT_TRUE(shows_within(
      *session_, *window,
      expected_window(model, 0xFFFFFF, Scaling::kSharp, after->width, after->height), 5s))
      << "after F11 the window does not show the whole picture";
  session_->close_window(*window);
  EXPECT_EQ(game.wait(10s), 0);
}

// A fatal error stays on the window's screen until a key, the window's close or 3 seconds;
// the line on standard error comes only once the window is gone.
TEST_F(WindowTest, AFatalErrorStaysOnShowThenGoesToStandardError) {
  enum class Ending { kNothing, kKey, kClose };
  struct Case {
    const char* what;
    const char* program;
    bool data;  // the game's data files installed, but for WEAPON.DAT
    Ending ending;
  };
  const std::vector<Case> cases = {
      {"PROGRAM left alone", "PROGRAM", true, Ending::kNothing},
      {"PROGRAM, a key", "PROGRAM", true, Ending::kKey},
      {"PROGRAM, the window closed", "PROGRAM", true, Ending::kClose},
      {"START left alone", "START", false, Ending::kNothing},
      {"START, a key", "START", false, Ending::kKey},
  };
  // Both stop with the message alone on a text screen, as the headless game shows it.
  const Capture shown = expected_window(headless_model("", false));
  int number = 0;
  for (const Case& c : cases) {
    const fs::path folder = dir_.path() / ("case" + std::to_string(++number));
    fs::create_directory(folder);
    if (c.data) {
      for (const auto& entry : fs::directory_iterator(std::getenv("VORTHANE_DATA"))) {
        if (entry.path().filename() != "WEAPON.DAT") {
          fs::copy_file(entry.path(), folder / entry.path().filename());
        }
      }
    }
    const std::string file = std::string(c.program) == "START" ? "PICTURE.EXE" : "WEAPON.DAT";
    const std::string line = "VORTHANE: File not found: " + file + " (in " + folder.string() + ")" +
                             (c.data ? "" : kNoGameDataHint) + "\n";
    const std::string errors = (folder / "stderr.txt").string();
    xtest::Child game(bin(c.program), {"--display", "window", "--scale", "1"}, folder.string(),
                      environment(), errors);
    const auto window = wait_for_picture(game.pid(), shown, 10s);
    ASSERT_TRUE(window) << c.what << ": the message never showed";
    switch (c.ending) {
      case Ending::kNothing:
        EXPECT_FALSE(game.wait(1500ms)) << c.what << ": gone before 3 seconds";
        EXPECT_EQ(testing::read_text(errors).find("VORTHANE: File not found"), std::string::npos)
            << c.what << ": written while the window is up";
        break;
      case Ending::kKey:
        session_->focus(*window);
        session_->type("x");
        EXPECT_TRUE(game.wait(2s)) << c.what << ": the key did not end the wait";
        break;
      case Ending::kClose:
        session_->close_window(*window);
        EXPECT_TRUE(game.wait(2s)) << c.what << ": closing did not end the wait";
        break;
    }
    EXPECT_EQ(game.wait(10s), 1) << c.what;
    EXPECT_EQ(testing::read_text(errors), line) << c.what;
  }
}

TEST_F(WindowTest, AScaleOfNothingOrLargerThanTheDesktopIsRefused) {
  for (const char* scale : {"0", "9"}) {
    xtest::Child game(bin("PROGRAM"), {"--display", "window", "--scale", scale},
                      dir_.path().string(), environment(), "stderr.txt");
    EXPECT_EQ(game.wait(10s), 2) << scale;
    const std::string said = testing::read_text("stderr.txt");
    EXPECT_NE(said.find("--scale"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace vorthane
