// START headlessly: it checks and loads PICTURE.EXE, then hands over to the PROGRAM beside
// it, which starts with that picture on the graphics screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/block_image.h"
#include "console/screen.h"
#include "frontends/common/fatal_report.h"
#include "tests/support/scenario.h"

namespace vorthane {
namespace {

namespace fs = std::filesystem;

std::string bin(const std::string& name) {
  return std::string(std::getenv("VORTHANE_BIN")) + "/" + name;
}

struct Outcome {
  int status = -1;
  std::string error;  // standard error
};

// Runs a program in the current folder, with `path` as its PATH.
Outcome run(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& path = "/usr/bin:/bin") {
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    const int none = open("/dev/null", O_RDWR);
    dup2(none, 0);
    dup2(none, 1);
    setenv("PATH", path.c_str(), 1);
    unsetenv("DISPLAY");
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  Outcome result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in("stderr.txt");
  std::stringstream text;
  text << in.rdbuf();
  result.error = text.str();
  fs::remove("stderr.txt");
  return result;
}

const std::vector<std::string> kHeadless = {"--headless", "--keys", "keys.txt", "--dump", "end"};

// The line a fatal error leaves on standard error, for a file of the current folder.
std::string report(const std::string& message, const std::string& file,
                   const std::string& hint = {}) {
  return "VORTHANE: " + message + ": " + file + " (in " + fs::current_path().string() + ")" + hint +
         "\n";
}

// A picture with something different in every byte.
std::vector<uint8_t> picture_data() {
  std::vector<uint8_t> data(kBufferSize);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 73 % 255 + 1);
  return data;
}

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::install_game_data();
    fs::remove("PICTURE.EXE");  // each test brings its own
    std::ofstream("keys.txt") << "";
  }
  testing::TempDir dir_;
};

TEST_F(Launcher, TheGameStartsWithThePictureOnTheGraphicsScreen) {
  testing::write_bytes("PICTURE.EXE", make_block_image(picture_data()));
  // Without its catalogue the game stops in start-up, where the picture is still up.
  fs::remove("WEAPON.DAT");
  const Outcome result = run(bin("START"), kHeadless);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.error, report("File not found", "WEAPON.DAT"));
  const std::vector<uint8_t> pbm = testing::file_bytes("end.pbm");
  ASSERT_EQ(pbm.size(), 11u + 80 * 200);
  std::ifstream text("end.txt");
  std::stringstream dump;
  dump << text.rdbuf();
  EXPECT_NE(dump.str().find("mode: graphics"), std::string::npos);
  // Below the error message's row every pixel row is the picture's.
  const std::vector<uint8_t> data = picture_data();
  for (int y = 8; y < kHeight; ++y) {
    for (int b = 0; b < 80; ++b) {
      const uint8_t expected = static_cast<uint8_t>(~data[Screen::byte_offset(b * 8, y)]);
      ASSERT_EQ(pbm[11 + y * 80 + b], expected) << "row " << y << " byte " << b;
    }
  }
}

TEST_F(Launcher, HandsOverToTheTitleScreen) {
  testing::write_bytes("PICTURE.EXE", make_block_image(picture_data()));
  const Outcome result = run(bin("START"), kHeadless);
  EXPECT_EQ(result.status, 0) << result.error;
  std::ifstream text("end.txt");
  std::stringstream dump;
  dump << text.rdbuf();
  EXPECT_NE(dump.str().find("VORTHANE"), std::string::npos);
  EXPECT_NE(dump.str().find("mode: text"), std::string::npos);
  EXPECT_TRUE(fs::exists("SEED.INF"));
}

struct BadPicture {
  const char* name;
  std::vector<uint8_t> bytes;  // empty: no file at all
  const char* message;
};

void PrintTo(const BadPicture& c, std::ostream* out) {
  *out << c.name;
}

class LauncherBadPicture : public Launcher, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(LauncherBadPicture, StopsBeforeTheGameStarts) {
  const BadPicture& c = GetParam();
  if (!c.bytes.empty()) testing::write_bytes("PICTURE.EXE", c.bytes);
  const Outcome result = run(bin("START"), kHeadless);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.error, report(c.message, "PICTURE.EXE"));
  // The game never ran: it would have renewed the seed and read the roster count.
  EXPECT_FALSE(fs::exists("SEED.INF"));
  EXPECT_FALSE(fs::exists("STAT.TXT"));
}

std::vector<uint8_t> short_picture() {
  std::vector<uint8_t> bytes = make_block_image(picture_data());
  bytes.resize(1000);
  return bytes;
}

std::vector<uint8_t> wrong_header() {
  std::vector<uint8_t> bytes = make_block_image(picture_data());
  bytes[0] = 0xFE;
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LauncherBadPicture,
    ::testing::Values(BadPicture{"missing", {}, "File not found"},
                      BadPicture{"short", short_picture(), "Input past end"},
                      BadPicture{"not a picture", wrong_header(), "Bad file mode"},
                      BadPicture{"header only", {0xFD, 0, 0}, "Input past end"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(Launcher, RunsOnlyThePROGRAMBesideIt) {
  testing::write_bytes("PICTURE.EXE", make_block_image(picture_data()));
  // A START with no PROGRAM beside it, and another PROGRAM on PATH that must not run.
  fs::create_directory("alone");
  fs::copy_file(bin("START"), "alone/START");
  fs::create_directory("elsewhere");
  {
    std::ofstream fake("elsewhere/PROGRAM");
    fake << "#!/bin/sh\ntouch ran-from-path\n";
  }
  fs::permissions("elsewhere/PROGRAM", fs::perms::owner_all);
  const Outcome result = run((fs::current_path() / "alone/START").string(), kHeadless,
                             (fs::current_path() / "elsewhere").string() + ":/usr/bin:/bin");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.error, "VORTHANE: File not found: PROGRAM (in " +
                              (fs::current_path() / "alone").string() + ")\n");
  EXPECT_FALSE(fs::exists("ran-from-path"));
}

// Started in a folder that is no game folder, START says so and how to start the game.
TEST_F(Launcher, InAFolderWithoutTheGameSaysHowToStartIt) {
  fs::create_directory("elsewhere");
  fs::current_path("elsewhere");
  std::ofstream("keys.txt") << "";
  const Outcome result = run(bin("START"), kHeadless);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.error, report("File not found", "PICTURE.EXE", kNoGameDataHint));
  fs::current_path("..");
}

TEST_F(Launcher, RefusesOptionsItDoesNotTake) {
  EXPECT_EQ(run(bin("START"), {"--screen-from", "X"}).status, 2);
  EXPECT_EQ(run(bin("START"), {"--bogus"}).status, 2);
  EXPECT_EQ(run(bin("START"), {"--help"}).status, 0);
}

}  // namespace
}  // namespace vorthane
