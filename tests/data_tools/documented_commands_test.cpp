// The data tools' documented commands, run exactly as written at the top of a source tree
// (here a copy made of links to the build, the sources and an empty docs folder), and their
// messages when a file is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace fs = std::filesystem;
using vorthane::testing::env;
using vorthane::testing::TempDir;

namespace {

// The indented command lines of a document that start with build/bin/.
std::vector<std::string> documented_commands(const std::string& document) {
  std::ifstream in(env("VORTHANE_SOURCE") + "/" + document);
  std::vector<std::string> commands;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("    build/bin/", 0) == 0) commands.push_back(line.substr(4));
  }
  return commands;
}

// A source tree to run them in: build/bin, build/data and data/ as links, docs/ empty.
void make_tree() {
  fs::create_directories("build");
  fs::create_symlink(env("VORTHANE_BIN"), "build/bin");
  fs::create_symlink(env("VORTHANE_DATA"), "build/data");
  fs::create_symlink(env("VORTHANE_SOURCE") + "/data", "data");
  fs::create_directories("docs/pictures");
}

struct Outcome {
  int status = -1;
  std::string error;
};

Outcome shell(const std::string& command) {
  const int raw = std::system((command + " >out.txt 2>err.txt").c_str());
  Outcome run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.error = vorthane::testing::read_text("err.txt");
  return run;
}

}  // namespace

TEST(DocumentedCommands, WorkAsWritten) {
  TempDir dir;
  make_tree();
  int png = 0;
  for (const char* document : {"docs/pictures/README.md", "data/levels/README.md"}) {
    const std::vector<std::string> commands = documented_commands(document);
    EXPECT_GE(commands.size(), 4u) << document;
    for (const std::string& command : commands) {
      const Outcome run = shell(command);
      EXPECT_EQ(run.status, 0) << command << "\n" << run.error;
      const std::string last = command.substr(command.rfind(' ') + 1);
      if (last.size() > 4 && last.substr(last.size() - 4) == ".png") {
        EXPECT_GT(fs::file_size(last), 0u) << command;
        ++png;
      }
    }
  }
  EXPECT_GE(png, 6);
  EXPECT_TRUE(fs::exists("LEVEL.INF"));  // the compiler's example wrote here
}

TEST(DocumentedCommands, AMissingFileIsNamedWithTheFolderSearched) {
  TempDir dir;
  make_tree();
  const std::string here = fs::current_path().string();
  struct Case {
    std::string command;
    std::string said;
  } cases[] = {
      {"build/bin/picture_png monster 1 x.png",
       "picture_png: MONSTER.INF not found in " + here + " (give --data DIR"},
      {"build/bin/picture_png --data docs monster 1 x.png",
       "picture_png: MONSTER.INF not found in " + here + "/docs"},
      {"build/bin/picture_png picture PICTURE.EXE x.png",
       "picture_png: PICTURE.EXE not found in " + here},
      {"build/bin/level_print --level 3 LEVEL.INF",
       "level_print: LEVEL.INF: no such file (looked for in " + here + ")"},
      {"build/bin/level_render level01.txt x.png",
       "level_render: level01.txt: no such file (looked for in " + here + ")"},
  };
  for (const Case& c : cases) {
    const Outcome run = shell(c.command);
    EXPECT_EQ(run.status, 1) << c.command;
    EXPECT_EQ(run.error.rfind(c.said, 0), 0u) << c.command << "\n" << run.error;
    EXPECT_FALSE(fs::exists("x.png"));
    EXPECT_FALSE(fs::exists("MONSTER.INF"));  // nothing created in passing
  }
  // A monster picture file missing from the data folder is named as well.
  fs::create_directories("half");
  fs::copy_file(env("VORTHANE_DATA") + "/MONSTER.INF", "half/MONSTER.INF");
  const Outcome run = shell("build/bin/picture_png --data half monster 1 x.png");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.error.find("not found in " + here + "/half"), std::string::npos) << run.error;
}
