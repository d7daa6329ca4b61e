/*
 * Plays the game inside the test process and copies what it leaves on the screen into plain
 * values. run_scenario builds a console from the key script and clock, lets the game run to its
 * end and only then reads the rows, mode and buffer, so the result outlives the console. The
 * current directory is shared state: TempDir moves it, and the file functions resolve relative
 * names against wherever it points, so a TempDir has to exist before they are called.
 */
#include "tests/support/scenario.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "console/cp437.h"
#include "frontends/common/run_game.h"
#include "frontends/headless/script.h"

namespace fs = std::filesystem;

namespace vorthane::testing {

TempDir::TempDir() : previous_(fs::current_path()) {
  // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
  // folder name afterwards.
  std::string pattern = (fs::temp_directory_path() / "vorthane-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::current_path(path_);
}

TempDir::~TempDir() {
  // The error code overloads keep a failed cleanup from throwing a file system error out of the
  // destructor.
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

void install_game_data() {
  const char* data = std::getenv("VORTHANE_DATA");
  if (!data) throw std::runtime_error("VORTHANE_DATA is not set");
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
}

static double clock_seconds(const std::string& clock) {
  double t = 0;
  parse_clock(clock, t);
  return t;
}

ScriptedConsole::ScriptedConsole(const std::string& script, const std::string& clock)
    : device(parse_script(script), clock_seconds(clock), "dump"), console(device) {}

std::string screen_row(const Screen& screen, int row) {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out += cp437_utf8(screen.char_at(row, c));
  return out;
}

std::string ScenarioResult::text(int r, int c, int n) const {
  // Rows hold UTF-8, so walk characters rather than bytes.
  const std::string& row = rows.at(static_cast<size_t>(r - 1));
  std::string out;
  int index = 1;
  for (size_t i = 0; i < row.size();) {
    size_t len = 1;
    unsigned char b = static_cast<unsigned char>(row[i]);
    if (b >= 0xF0)
      len = 4;
    else if (b >= 0xE0)
      len = 3;
    else if (b >= 0xC0)
      len = 2;
    // index counts characters from 1 while i counts bytes. In a row of three-byte box characters,
    // c = 25 and n = 3 take bytes 72 to 80.
    if (index >= c && index < c + n) out += row.substr(i, len);
    i += len;
    ++index;
  }
  return out;
}

ScenarioResult run_scenario(const std::string& script, const std::string& clock) {
  ScriptedConsole sc(script, clock);
  GameEnd end = run_game(sc.console);
  ScenarioResult result;
  result.status = end.status;
  result.message = end.message;
  const Screen& screen = sc.console.screen();
  for (int r = 1; r <= kRows; ++r) result.rows.push_back(screen_row(screen, r));
  result.mode = screen.mode() == ScreenMode::kText ? "text" : "graphics";
  result.buffer.assign(screen.buffer().begin(), screen.buffer().end());
  return result;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string read_text(const std::string& path) {
  auto bytes = file_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vorthane::testing
