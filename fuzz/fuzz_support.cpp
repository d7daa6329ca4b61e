/*
 * Gives the fuzz targets a known starting state: a private folder as current directory, the input
 * cut into pieces, and a game fed by a key script. The folder is made once per process and file
 * names resolve inside it, so it must be entered before files are written or restored. InputReader
 * returns views into the caller's bytes, which must outlive them.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "roster/journal.h"
#include "roster/roster_file.h"
#include "roster/saved_expedition.h"
#include "startup/seed_file.h"

namespace fs = std::filesystem;

namespace vorthane::fuzzing {

namespace {

fs::path& game_folder() {
  static fs::path folder;
  return folder;
}

void remove_game_folder() {
  std::error_code ec;
  if (!game_folder().empty()) fs::remove_all(game_folder(), ec);
}

}  // namespace

void enter_game_folder() {
  if (!game_folder().empty()) return;
  std::string pattern = (fs::temp_directory_path() / "vorthane-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  game_folder() = pattern;
  // The static path was built before this registration, so at exit the removal runs before the
  // path is destroyed.
  std::atexit(remove_game_folder);
  // Comes before the copying, which writes to bare file names. The data folder is read after it,
  // so its path must be absolute.
  fs::current_path(game_folder());
  for (const auto& entry : fs::directory_iterator(VORTHANE_FUZZ_DATA)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), entry.path().filename());
  }
}

void restore_file(const std::string& name) {
  fs::path shipped = fs::path(VORTHANE_FUZZ_DATA) / name;
  std::error_code ec;
  if (fs::is_regular_file(shipped, ec)) {
    fs::copy_file(shipped, name, fs::copy_options::overwrite_existing, ec);
  } else {
    fs::remove(name, ec);
  }
}

void fresh_game_files() {
  enter_game_folder();
  restore_file(kSeedFile);
  for (const char* name : {kCharFile, kStatFile, kSaveFile, kJournalFile}) remove_file(name);
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void remove_file(const std::string& name) {
  std::error_code ec;
  fs::remove(name, ec);
}

uint8_t InputReader::byte() {
  return at_ < text_.size() ? static_cast<uint8_t>(text_[at_++]) : 0;
}

std::string_view InputReader::part() {
  size_t length = byte();
  // Low byte first: 0x05 then 0x01 asks for 261 bytes, and substr gives fewer when fewer remain.
  length |= static_cast<size_t>(byte()) << 8;
  std::string_view out = text_.substr(std::min(at_, text_.size()), length);
  at_ += out.size();
  return out;
}

std::string_view InputReader::rest() {
  std::string_view out = text_.substr(std::min(at_, text_.size()));
  at_ = text_.size();
  return out;
}

std::vector<ScriptStep> typed(std::string_view bytes) {
  std::vector<ScriptStep> steps;
  for (char c : bytes) {
    ScriptStep step;
    // Through uint8_t, byte 0xE9 becomes 233 rather than a negative code where char is signed.
    step.key.code = static_cast<uint8_t>(c);
    steps.push_back(step);
  }
  return steps;
}

// Members are built in the struct's declared order, so device must stay ahead of console and
// console ahead of game.
Session::Session(std::vector<ScriptStep> keys)
    : device(std::move(keys), 12 * 3600, "fuzz-dump"), console(device), game(console) {}

void sample_party(Game& game, int size) {
  game.party_size = size;
  for (int i = 1; i <= size; ++i) {
    Member& m = game.party[static_cast<size_t>(i)];
    m = Member{};
    m.name = "MEMBER" + std::string(1, static_cast<char>('0' + i)) + "     ";
    m.record_number = i;
    m.out_flag = 1;
    m.level = 5;
    m.health = 120;
    m.energy = 90;
    m.age = 20;
    m.sex = 1;
    // The remainders keep race within 1 to 6 and class within 1 to 8: slot 6 gets race 1 and class
    // 7.
    m.race = static_cast<float>(i % 6 + 1);
    m.character_class = static_cast<float>(i % 8 + 1);
    m.strength = m.knowledge = m.stamina = m.agility = m.charisma = 15;
    m.regeneration = 3;
    m.item[1] = 12.3f;
    m.item[2] = 95;
  }
}

}  // namespace vorthane::fuzzing
