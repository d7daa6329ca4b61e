// The line a fatal error leaves on standard error: the message, the file and the absolute
// folder searched, names from outside escaped, and the hint only where no game is.
#include "frontends/common/fatal_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scenario.h"

using namespace vorthane;
namespace fs = std::filesystem;

TEST(FatalReport, NamesTheFileAndTheFolderSearched) {
  vorthane::testing::TempDir dir;
  vorthane::testing::install_game_data();
  fs::create_directory("sub");
  const std::string here = fs::current_path().string();
  struct Case {
    std::string file;
    std::string folder;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"", "", "VORTHANE: Illegal function call"},
      {"WEAPON.DAT", "", "VORTHANE: Illegal function call: WEAPON.DAT (in " + here + ")"},
      {"sub/../sub/X.DAT", "", "VORTHANE: Illegal function call: X.DAT (in " + here + "/sub)"},
      {"/etc/X.DAT", "", "VORTHANE: Illegal function call: X.DAT (in /etc)"},
      {"PROGRAM", "/opt/game/bin/", "VORTHANE: Illegal function call: PROGRAM (in /opt/game/bin)"},
      {"MAZE\x1b[2J.DAT", "",
       "VORTHANE: Illegal function call: MAZE\\x1B[2J.DAT (in " + here + ")"},
      {"X.DAT", "sub\x07", "VORTHANE: Illegal function call: X.DAT (in " + here + "/sub\\x07)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fatal_report("Illegal function call", c.file, c.folder), c.line) << c.file;
  }
}

TEST(FatalReport, HintsHowToStartOnlyWhereNoGameIs) {
  vorthane::testing::TempDir dir;
  const std::string here = fs::current_path().string();
  const std::string plain = "VORTHANE: File not found: WEAPON.DAT (in " + here + ")";
  EXPECT_TRUE(game_data_missing("."));
  EXPECT_EQ(fatal_report("File not found", "WEAPON.DAT"), plain + kNoGameDataHint);
  // A file of another folder says nothing of this one; an error without a file neither.
  EXPECT_EQ(fatal_report("File not found", "PROGRAM", "/nowhere"),
            "VORTHANE: File not found: PROGRAM (in /nowhere)");
  EXPECT_EQ(fatal_report("Disk full"), "VORTHANE: Disk full");
  // Any one of the game's data files makes it a game folder.
  for (const char* name : {"WEAPON.DAT", "PICTURE.EXE", "LEVEL.INF", "MONSTER.INF"}) {
    vorthane::testing::write_bytes(name, {0});
    EXPECT_FALSE(game_data_missing(".")) << name;
    EXPECT_EQ(fatal_report("File not found", "WEAPON.DAT"), plain) << name;
    fs::remove(name);
  }
}
