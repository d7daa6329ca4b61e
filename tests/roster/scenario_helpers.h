#pragma once
// Shared pieces of the roster scenario tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "tests/roster/roster_fixture.h"

namespace vorthane::testing {

// A scenario folder with the built game data.
class RosterScenario : public ::testing::Test {
 protected:
  void SetUp() override { install_game_data(); }
  TempDir dir_;
};

// An 80-column row of blanks with texts (UTF-8) placed at 1-based columns.
inline std::string placed(std::initializer_list<std::pair<int, std::string>> texts) {
  std::vector<std::string> cells(80, " ");
  for (const auto& [column, text] : texts) {
    size_t cell = static_cast<size_t>(column - 1);
    for (size_t i = 0; i < text.size() && cell < cells.size(); ++cell) {
      size_t length = 1;
      auto lead = static_cast<unsigned char>(text[i]);
      if (lead >= 0xF0)
        length = 4;
      else if (lead >= 0xE0)
        length = 3;
      else if (lead >= 0xC0)
        length = 2;
      cells[cell] = text.substr(i, length);
      i += length;
    }
  }
  std::string out;
  for (const std::string& c : cells) out += c;
  return out;
}

// `n` characters of code page 437 code `code`, as UTF-8.
inline std::string repeated(uint8_t code, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += cp437_utf8(code);
  return out;
}

inline const std::string kBlankRow(80, ' ');

}  // namespace vorthane::testing
