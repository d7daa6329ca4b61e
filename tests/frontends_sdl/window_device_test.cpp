// The window device on SDL's dummy video driver: events pushed into SDL's queue stand in
// for the player, so its key handling, waits, close and screenshots run without a display.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "console/fatal.h"
#include "console/screen.h"
#include "frontends/common/frontend.h"
#include "tests/support/scenario.h"

namespace vorthane {
namespace {

class WindowDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FrontendOptions options;
    options.scale = 1;
    device_ = make_window_device(options);
    ASSERT_TRUE(device_) << "no window on the dummy driver";
  }
  void TearDown() override {
    device_.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }

  static void push_text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
  }
  static void push_key(SDL_Keycode symbol, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = symbol;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
  static void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }

  testing::TempDir dir_;
  Screen screen_;  // outlives the device, as the console's does
  std::unique_ptr<Device> device_;
};

TEST_F(WindowDevice, KeysComeInTheOrderTyped) {
  EXPECT_FALSE(device_->poll_key());
  push_text("a");
  push_key(SDLK_UP, SDL_SCANCODE_UP);
  push_key(SDLK_RETURN, SDL_SCANCODE_RETURN);
  push_key(SDLK_F11, SDL_SCANCODE_F11);  // the front end's: the game never sees it
  push_text("\xC3\xA9");
  device_->wait_key();
  EXPECT_EQ(device_->poll_key(), (Key{'a', 0}));
  EXPECT_EQ(device_->poll_key(), (Key{0, 72}));
  EXPECT_EQ(device_->poll_key(), (Key{13, 0}));
  EXPECT_EQ(device_->poll_key(), (Key{130, 0}));
  EXPECT_FALSE(device_->poll_key());
}

TEST_F(WindowDevice, SleepsUntilTheDeadlineOrAKey) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  device_->sleep(0.05, false);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));

  push_text("x");
  start = Clock::now();
  device_->sleep(30.0, true);  // returns for the key at once
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(device_->poll_key(), (Key{'x', 0}));

  device_->sleep(-1, true);  // nonsense lengths return at once
  device_->sleep(std::nan(""), false);
}

TEST_F(WindowDevice, ClosingTheWindowIsAStopRequest) {
  EXPECT_FALSE(device_->stop_request());
  push_quit();
  device_->wait_key();  // returns although no key came
  EXPECT_EQ(device_->stop_request(), 0);
  // Every wait returns at once from now on; presenting (the last screen) is still fine.
  device_->sleep(60, false);
  device_->present(screen_);
  EXPECT_EQ(device_->stop_request(), 0);
}

// SIGINT, SIGTERM and SIGHUP ask for a stop as a close does: a wait already sleeping wakes
// for one, and a second signal once the game has taken the first (it is saving) is ignored.
TEST_F(WindowDevice, AnEndingSignalIsAStopRequestAndASecondOneIsIgnored) {
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(getpid(), SIGHUP);
  });
  device_->wait_key();  // no key comes: only the signal ends the wait
  sender.join();
  EXPECT_EQ(device_->stop_request(), 128 + SIGHUP);
  raise(SIGTERM);  // would end the test program if it were not ignored
  device_->sleep(0.01, false);
  EXPECT_EQ(device_->stop_request(), 128 + SIGHUP);
}

TEST_F(WindowDevice, ScreenshotsAreNumberedInTheGameFolder) {
  screen_.print("HELLO");
  device_->present(screen_);
  push_key(SDLK_F12, SDL_SCANCODE_F12);
  EXPECT_FALSE(device_->poll_key());
  push_key(SDLK_F12, SDL_SCANCODE_F12);
  EXPECT_FALSE(device_->poll_key());
  EXPECT_TRUE(std::filesystem::exists("VORTHANE-0001.png"));
  EXPECT_TRUE(std::filesystem::exists("VORTHANE-0002.png"));
  EXPECT_EQ(screen_.char_at(1, 1), 'H');  // the game's screen is untouched
}

TEST_F(WindowDevice, TonesPlayWhileTheGameGoesOn) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (int i = 0; i < 20; ++i) device_->tone(1000, 5 / 18.2);  // queued, most dropped
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  device_->tone(0, 1);
  device_->tone(1000, -1);
}

TEST_F(WindowDevice, NoSoundDeviceGoesOnSilentlyWithOneLineOfItsOwn) {
  // The sound library is asked for a card that is not there: it would list its failures on
  // standard error, and only the game's own line may get there.
  setenv("SDL_AUDIODRIVER", "alsa", 1);  // read when the first tone opens audio
  setenv("AUDIODEV", "hw:97", 1);
  fflush(stderr);
  const int saved = dup(2);
  const int file = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(file, 2);
  device_->tone(1000, 5 / 18.2);
  device_->tone(1000, 5 / 18.2);
  device_->sleep(0.01, false);
  EXPECT_FALSE(device_->poll_key());
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  unsetenv("AUDIODEV");
  const std::string said = testing::read_text("stderr.txt");
  if (said.empty()) GTEST_SKIP() << "this machine has that sound card";
  EXPECT_EQ(said.rfind("VORTHANE: no sound (", 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
  EXPECT_NE(said.find("the game plays silently"), std::string::npos) << said;
}

// Whether the window shows a lit pixel at a point (the window's own surface).
bool lit_at(int x, int y) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  if (window == nullptr) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint8 r, g, b;
  SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b);
  return r > 128;
}

TEST_F(WindowDevice, LineInputsCursorBlinksAtTheInsertionPointAndGoes) {
  // At scale 1 the picture is 640 x 480: image row 7 (the cursor's bottom line in row 1)
  // is window row 17 or 18; row 5 (above it) is window row 12.
  device_->present(screen_);
  device_->set_cursor(1, 2, true);
  device_->sleep(0.02, false);
  EXPECT_TRUE(lit_at(12, 18));   // column 2: pixels 8..15
  EXPECT_FALSE(lit_at(4, 18));   // not in column 1
  EXPECT_FALSE(lit_at(12, 12));  // an underscore, not a block
  int changes = 0;
  bool was = true;
  for (int i = 0; i < 40; ++i) {
    device_->sleep(0.02, false);
    const bool now = lit_at(12, 18);
    changes += now != was;
    was = now;
  }
  EXPECT_GE(changes, 2) << "the cursor does not blink";
  EXPECT_LE(changes, 12);
  device_->set_cursor(0, 0, false);
  device_->sleep(0.02, false);
  EXPECT_FALSE(lit_at(12, 18));
  // Screenshots hold the game's screen only.
  push_key(SDLK_F12, SDL_SCANCODE_F12);
  device_->set_cursor(1, 2, true);
  EXPECT_FALSE(device_->poll_key());
  EXPECT_TRUE(std::filesystem::exists("VORTHANE-0001.png"));
}

TEST(WindowDeviceFallback, NoDisplayGivesNoWindow) {
  // SDL would quietly run on its offscreen driver; the player gets the terminal instead.
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(make_window_device(FrontendOptions{}));
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace vorthane
