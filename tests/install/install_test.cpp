// The installed game: what `cmake --install` puts under a DESTDIR, and the installed
// `vorthane` command run headlessly in a fresh game folder, as a player's desktop starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace vorthane {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::read_text;

// A prefix with a blank in it, so that every path the command builds must be quoted.
const std::string kPrefix = "/opt/vorthane test";
// Names that may lie in the source data folder but must not be installed.
// InstallsTheGameFilesAndNothingElse leaves them out of its expected list, so one that did get
// installed fails the test as an extra file.
const std::set<std::string> kPlayerFiles = {"CHAR.TXT", "STAT.TXT", "SEED.INF", "SAVE.RUN"};
// A key script that makes exactly one character: the first-run test expects the first byte of
// STAT.TXT to be 1 afterwards.
const char* const kCreateAlice = "1ALICE{ENTER}pw{ENTER}1m1";

// The status stays -1 when the program was ended by a signal. No exit code has that value, so a
// crash can't pass for an expected status.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `argv` in `folder` with exactly the environment `environment` (no display), under
// `mask`, and collects its status and output.
Outcome run(const std::vector<std::string>& argv, const fs::path& folder,
            const std::map<std::string, std::string>& environment, mode_t mask = 022) {
  // Output goes to files rather than pipes: the parent sits in waitpid and reads only afterwards,
  // and a child filling a pipe nobody reads would hang both. The process id keeps test programs
  // running side by side apart; calls within one program follow each other and may reuse the
  // names.
  const fs::path out = fs::temp_directory_path() / ("vorthane-out-" + std::to_string(getpid()));
  const fs::path err = out.string() + ".err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = open("/dev/null", O_RDONLY);
    // Failed preparation ends with 126 and a failed execve with 127, so a test comparing the
    // status can tell both from the program's own result. Both use _exit, which skips the exit
    // handlers and buffered output the child copied from the test runner.
    if (out_fd < 0 || err_fd < 0 || none < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(none, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    // The mask survives execve, so it governs the files and folders the program creates.
    umask(mask);
    // execve wants writable char pointers, so the strings are copied. Both string vectors are
    // complete before the first pointer is taken, as a later push_back could move the strings and
    // leave the pointers dangling.
    std::vector<std::string> strings = argv;
    std::vector<std::string> pairs;
    for (const auto& [name, value] : environment) pairs.push_back(name + "=" + value);
    std::vector<char*> args, envp;
    for (std::string& s : strings) args.push_back(s.data());
    for (std::string& s : pairs) envp.push_back(s.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);
    // No PATH search happens here: argv[0] must be a path, and a relative one would be resolved
    // from `folder`, because chdir has already run.
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_text(out.string());
  result.err = read_text(err.string());
  fs::remove(out);
  fs::remove(err);
  return result;
}

// Installs the build into `destdir` under kPrefix and returns the list of files installed
// (the component's manifest, read at once, before another install can rewrite it).
std::vector<std::string> install_into(const fs::path& destdir) {
  const Outcome result =
      run({VORTHANE_TEST_CMAKE, "--install", VORTHANE_TEST_BUILD, "--prefix", kPrefix,
           "--component", "vorthane"},
          VORTHANE_TEST_BUILD, {{"PATH", "/usr/bin:/bin"}, {"DESTDIR", destdir.string()}});
  // A gtest ASSERT can't be used in a function that returns a value, so after a failed install the
  // manifest is still read; one that can't be opened gives an empty list.
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  std::ifstream manifest(fs::path(VORTHANE_TEST_BUILD) / "install_manifest_vorthane.txt");
  std::vector<std::string> files;
  for (std::string line; std::getline(manifest, line);) files.push_back(line);
  return files;
}

// Paths are relative to `top`, and the set makes comparison independent of the order of traversal.
// Directories are left out, so an empty one goes unnoticed here and has to be checked separately.
std::set<std::string> files_under(const fs::path& top) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), top).string());
  }
  return files;
}

// Splits the configured list at blanks: "16 32" would give "16" and "32". They stay strings
// because they are pasted into icon paths.
std::vector<std::string> icon_sizes() {
  std::istringstream in(VORTHANE_TEST_ICON_SIZES);
  std::vector<std::string> sizes;
  for (std::string size; in >> size;) sizes.push_back(size);
  return sizes;
}

// Big-endian width and height from a PNG's header.
std::pair<int, int> png_size(const std::vector<uint8_t>& png) {
  // Bytes 0, 0, 1, 0 give 1 << 8 = 256.
  auto word = [&](size_t at) {
    return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
  };
  // The width is at bytes 16-19 and the height at 20-23, so 24 bytes are the least that can be
  // read. Anything shorter or without the PNG letters yields 0 by 0, which matches no icon size.
  if (png.size() < 24 || png[1] != 'P' || png[2] != 'N' || png[3] != 'G') return {0, 0};
  return {word(16), word(20)};
}

// The name becomes part of a shell command line, so pass a plain command name.
bool tool_present(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// One install for the whole suite; each test plays in folders of its own beside it.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // This has to come first: root() looks into top_.
    top_ = std::make_unique<testing::TempDir>();
    manifest_ = install_into(root());
  }
  static void TearDownTestSuite() { top_.reset(); }

  static fs::path root() { return top_->path() / "root"; }
  // The leading slash must go: joining a path with an absolute one discards the left side, and
  // root() / "/opt/vorthane test" would point at the real /opt.
  static fs::path prefix() { return root() / kPrefix.substr(1); }
  static fs::path command() { return prefix() / VORTHANE_TEST_BINDIR / "vorthane"; }
  static fs::path game_data() { return prefix() / VORTHANE_TEST_GAMEDATADIR; }

  void SetUp() override {
    play_ = top_->path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(play_ / "home");
    // An empty key script, so that tests can name keys.txt without writing it first.
    std::ofstream(play_ / "keys.txt") << "";
  }
  // Only this test's folder is removed; the shared install beside it must last for the next test.
  void TearDown() override { fs::remove_all(play_); }

  // The player's environment: a home of this test's own and nothing else set.
  std::map<std::string, std::string> player() const {
    // As run passes nothing beyond this map, an XDG_DATA_HOME or VORTHANE_HOME set by whoever runs
    // the tests can't redirect the game folder.
    return {{"PATH", "/usr/bin:/bin"}, {"HOME", (play_ / "home").string()}};
  }
  // A headless run of the installed command with `keys`, its screen written to `screen`.
  Outcome play(const fs::path& home, const std::string& keys, mode_t mask = 022) const {
    // The temporary stream closes at the end of this statement, so the keys are on disk before the
    // command starts. Keys from an earlier call are overwritten.
    std::ofstream(play_ / "keys.txt") << keys;
    auto environment = player();
    environment["VORTHANE_HOME"] = home.string();
    return run({command().string(), "--display", "headless", "--keys",
                (play_ / "keys.txt").string(), "--dump", (play_ / "screen").string()},
               play_, environment, mask);
  }
  std::string screen() const { return read_text((play_ / "screen.txt").string()); }
  // Every installed data file has a byte-equal copy in `folder`.
  void expect_data_in(const fs::path& folder) const {
    // Goes through the installed files only, so further files in `folder`, such as the player's
    // roster, don't matter.
    for (const auto& entry : fs::directory_iterator(game_data())) {
      const fs::path name = entry.path().filename();
      EXPECT_EQ(file_bytes((folder / name).string()), file_bytes(entry.path().string())) << name;
    }
  }

  // Static because gtest builds a new fixture object for each test, while the install is made
  // once.
  static std::unique_ptr<testing::TempDir> top_;
  static std::vector<std::string> manifest_;
  fs::path play_;
};

std::unique_ptr<testing::TempDir> Installed::top_;
std::vector<std::string> Installed::manifest_;

TEST_F(Installed, InstallsTheGameFilesAndNothingElse) {
  const std::string data = VORTHANE_TEST_DATADIR;
  std::set<std::string> expected = {
      std::string(VORTHANE_TEST_BINDIR) + "/vorthane",
      std::string(VORTHANE_TEST_PROGRAMSDIR) + "/START",
      std::string(VORTHANE_TEST_PROGRAMSDIR) + "/PROGRAM",
      data + "/applications/" VORTHANE_TEST_APP_ID ".desktop",
      data + "/metainfo/" VORTHANE_TEST_APP_ID ".metainfo.xml",
      std::string(VORTHANE_TEST_MANDIR) + "/man6/vorthane.6.gz",
      data + "/doc/vorthane/copyright",
      data + "/doc/vorthane/changelog.gz",
  };
  // The expected names are read from the source folder, so a data file added there must be
  // installed too, with no list to change here.
  for (const auto& entry : fs::directory_iterator(VORTHANE_TEST_DATA)) {
    const std::string name = entry.path().filename().string();
    if (!kPlayerFiles.count(name)) expected.insert(VORTHANE_TEST_GAMEDATADIR "/" + name);
  }
  for (const std::string& size : icon_sizes()) {
    const std::string icon = data + "/icons/hicolor/" + size + "x" + size + "/apps/vorthane.png";
    expected.insert(icon);
    EXPECT_EQ(png_size(file_bytes((prefix() / icon).string())),
              std::make_pair(std::stoi(size), std::stoi(size)))
        << icon;
  }
  EXPECT_EQ(files_under(prefix()), expected);
  // The manifest `make uninstall` works from names every one of them.
  std::set<std::string> listed;
  // The manifest's paths start with kPrefix and carry no DESTDIR, hence kPrefix and not prefix()
  // as the base.
  for (const std::string& file : manifest_) listed.insert(fs::relative(file, kPrefix).string());
  EXPECT_EQ(listed, expected);

  for (const fs::path& program : {command(), prefix() / VORTHANE_TEST_PROGRAMSDIR / "START",
                                  prefix() / VORTHANE_TEST_PROGRAMSDIR / "PROGRAM"}) {
    EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;
  }
  const std::vector<uint8_t> man =
      file_bytes((prefix() / VORTHANE_TEST_MANDIR / "man6/vorthane.6.gz").string());
  ASSERT_GE(man.size(), 2u);
  EXPECT_EQ(man[0], 0x1f);  // gzip
  EXPECT_EQ(man[1], 0x8b);
}

TEST_F(Installed, AFirstRunReachesTheTitleAndASecondKeepsTheRosterItMade) {
  // A game folder that does not exist yet, two levels down, with a blank in its name.
  const fs::path home = play_ / "saved games" / "vorthane";
  Outcome first = play(home, kCreateAlice);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(screen().find("(1) CREATE CHARACTERS"), std::string::npos) << screen();
  expect_data_in(home);
  const std::vector<uint8_t> roster = file_bytes((home / "CHAR.TXT").string());
  const std::vector<uint8_t> count = file_bytes((home / "STAT.TXT").string());
  ASSERT_FALSE(roster.empty());
  // at() throws on an empty file, which gtest reports as a failure, where [] would read out of
  // bounds.
  EXPECT_EQ(count.at(0), 1);

  // The player's own files stay as they are; a data file gone stale is renewed.
  testing::write_bytes((home / "ROSTER.JNL").string(), {1, 2, 3});
  testing::write_bytes((home / "SAVE.RUN").string(), {4, 5, 6});
  testing::write_bytes((home / "WEAPON.DAT").string(), {7});
  Outcome second = play(home, "");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(screen().find("VORTHANE"), std::string::npos) << screen();
  EXPECT_EQ(file_bytes((home / "CHAR.TXT").string()), roster);
  EXPECT_EQ(file_bytes((home / "STAT.TXT").string()), count);
  EXPECT_EQ(file_bytes((home / "ROSTER.JNL").string()), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(file_bytes((home / "SAVE.RUN").string()), (std::vector<uint8_t>{4, 5, 6}));
  expect_data_in(home);
  // Nothing is left behind from the refresh.
  for (const auto& entry : fs::directory_iterator(home)) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}

TEST_F(Installed, ChoosesTheGameFolderFromTheEnvironment) {
  const fs::path home = play_ / "home";
  struct Case {
    const char* name;
    std::map<std::string, std::string> set;
    fs::path folder;
  } cases[] = {
      {"VORTHANE_HOME first",
       {{"VORTHANE_HOME", (play_ / "v").string()}, {"XDG_DATA_HOME", (play_ / "x").string()}},
       play_ / "v"},
      {"then XDG_DATA_HOME", {{"XDG_DATA_HOME", (play_ / "x").string()}}, play_ / "x/vorthane"},
      {"a relative XDG_DATA_HOME is ignored",
       {{"XDG_DATA_HOME", "x"}},
       home / ".local/share/vorthane"},
      {"an empty VORTHANE_HOME is unset", {{"VORTHANE_HOME", ""}}, home / ".local/share/vorthane"},
  };
  for (const Case& c : cases) {
    auto environment = player();
    // Laid over the player's environment, so HOME remains set and is the fallback in the last two
    // cases.
    for (const auto& [name, value] : c.set) environment[name] = value;
    const Outcome result = run({command().string(), "--headless", "--keys", "keys.txt", "--dump",
                                "screen", "--transcript", "transcript.txt"},
                               play_, environment);
    EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
    EXPECT_TRUE(fs::exists(c.folder / "WEAPON.DAT")) << c.name;
    EXPECT_TRUE(fs::exists(c.folder / "SEED.INF")) << c.name;
    // The key script, the dump and the transcript are the caller's paths, taken from where
    // it started.
    EXPECT_TRUE(fs::exists(play_ / "screen.txt")) << c.name;
    EXPECT_TRUE(fs::exists(play_ / "transcript.txt")) << c.name;
    // The next case must not pass on leftovers. The last two cases even share one game folder.
    fs::remove(play_ / "screen.txt");
    fs::remove(play_ / "transcript.txt");
    fs::remove_all(c.folder);
  }
  // Without a home of any kind there is no game folder to play in.
  const Outcome homeless = run({command().string(), "--headless"}, play_, {{"PATH", "/usr/bin"}});
  EXPECT_EQ(homeless.status, 1);
  EXPECT_NE(homeless.err.find("no game folder"), std::string::npos) << homeless.err;
}

TEST_F(Installed, TheGameFolderTakesThePlayersPermissions) {
  const fs::path home = play_ / "private";
  ASSERT_EQ(play(home, "", 077).status, 0);
  // With mask 077, a folder asked for with 0777 becomes 0700 and a file asked for with 0666
  // becomes 0600.
  EXPECT_EQ(fs::status(home).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(home / "MAZE01.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Installed, HelpAndVersionAnswerWithoutStartingTheGame) {
  const Outcome help = run({command().string(), "--help"}, play_, player());
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 tries only the start of the text, so this means "begins with".
  EXPECT_EQ(help.out.rfind("usage: vorthane", 0), 0u) << help.out;
  EXPECT_NE(help.out.find((play_ / "home/.local/share/vorthane").string()), std::string::npos);
  const Outcome version = run({command().string(), "--scale", "2", "--version"}, play_, player());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vorthane " VORTHANE_TEST_VERSION "\n");
  EXPECT_FALSE(fs::exists(play_ / "home/.local")) << "no game folder for --help or --version";
  // Other arguments go to the game as they are; a wrong one is refused as bad arguments.
  EXPECT_EQ(run({command().string(), "--scale", "big"}, play_, player()).status, 2);
}

TEST_F(Installed, DesktopEntryValidates) {
  if (!tool_present("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate absent";
  const fs::path entry =
      prefix() / VORTHANE_TEST_DATADIR / "applications" / VORTHANE_TEST_APP_ID ".desktop";
  const Outcome result = run({"/usr/bin/desktop-file-validate", entry.string()}, play_, player());
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // The validator can print hints or warnings and still return 0, so silence is required as well.
  EXPECT_EQ(result.out + result.err, "");
  const std::string text = read_text(entry.string());
  EXPECT_NE(text.find("Categories=Game;RolePlaying;"), std::string::npos);
  // The newline pins the whole value: an Exec with arguments would not match.
  EXPECT_NE(text.find("Exec=vorthane\n"), std::string::npos);
}

TEST_F(Installed, MetainfoValidates) {
  if (!tool_present("appstreamcli")) GTEST_SKIP() << "appstreamcli absent";
  const fs::path metainfo =
      prefix() / VORTHANE_TEST_DATADIR / "metainfo" / VORTHANE_TEST_APP_ID ".metainfo.xml";
  const Outcome result =
      run({"/usr/bin/appstreamcli", "validate", "--no-net", metainfo.string()}, play_, player());
  EXPECT_EQ(result.status, 0) << result.out << result.err;
}

TEST_F(Installed, UninstallRemovesTheInstallAndNothingElse) {
  // An install of its own, since the shared one must survive for the other tests.
  const fs::path destdir = play_ / "root";
  const std::vector<std::string> files = install_into(destdir);
  const fs::path manifest = play_ / "install_manifest.txt";
  {
    // The block closes the stream, so the list is complete on disk before the script reads it.
    std::ofstream out(manifest);
    for (const std::string& file : files) out << file << "\n";
  }
  // A file someone else put among the game's data, and a player's game folder.
  const fs::path top = destdir / kPrefix.substr(1);
  const fs::path stranger = top / VORTHANE_TEST_GAMEDATADIR / "NOTES.TXT";
  std::ofstream(stranger) << "mine";
  const fs::path home = play_ / "home/.local/share/vorthane";
  // Playing once creates the player's game folder; the last two checks need it to exist before the
  // uninstall.
  ASSERT_EQ(run({(top / VORTHANE_TEST_BINDIR / "vorthane").string(), "--headless", "--keys",
                 "keys.txt", "--dump", "screen"},
                play_, player())
                .status,
            0);

  auto environment = player();
  // The listed paths name the place without DESTDIR, so the script has to be told the root they
  // were installed under.
  environment["DESTDIR"] = destdir.string();
  const Outcome result =
      run({"/bin/bash", std::string(VORTHANE_TEST_SOURCE) + "/packaging/uninstall.sh",
           manifest.string()},
          play_, environment);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(files_under(top), std::set<std::string>{VORTHANE_TEST_GAMEDATADIR "/NOTES.TXT"});
  // files_under doesn't see directories, so the emptied ones are checked by name.
  EXPECT_FALSE(fs::exists(top / VORTHANE_TEST_PROGRAMSDIR));
  EXPECT_FALSE(fs::exists(top / VORTHANE_TEST_DATADIR / "doc/vorthane"));
  EXPECT_TRUE(fs::exists(home / "SEED.INF"));
  EXPECT_TRUE(fs::exists(home / "WEAPON.DAT"));
}

}  // namespace
}  // namespace vorthane
