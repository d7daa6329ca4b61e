// balance: plays many fights through the real encounter code and prints, per dungeon level,
// how a party of the same level fares against the groups that level draws, and how the
// guardian of the fixed encounter fares against parties of level 12 and 15.
//
//   balance [--fights N] [--seed S] [--no-spells] [--level N] [--data DIR]
//
// --level plays only that dungeon level (16 for the guardian's two rows).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/balance/balance_fight.h"

using namespace vorthane;
using namespace vorthane::balance;

namespace {

struct Tally {
  int fights = 0, won = 0, drawn = 0, rounds = 0, lost = 0, with_loss = 0;
  void add(const FightResult& r) {
    ++fights;
    drawn += r.drawn;
    won += r.won;
    rounds += r.rounds;
    lost += r.lost;
    with_loss += r.lost > 0;
  }
};

void print_row(const char* what, int level, int party_level, const Tally& t) {
  double n = t.fights > 0 ? t.fights : 1;
  std::printf("| %-8s | %5d | %5d | %6.1f | %6.2f | %6.2f | %6.1f | %5d |\n", what, level,
              party_level, 100.0 * t.won / n, t.rounds / n, t.lost / n, 100.0 * t.with_loss / n,
              t.drawn);
}

int usage() {
  std::fprintf(stderr,
               "usage: balance [--fights N] [--seed S] [--no-spells] [--level N] [--data DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int fights = 400;
  uint32_t seed = 12345;
  bool spells = true;
  int only = 0;
  std::string data = VORTHANE_BALANCE_DATA;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--fights" && more) {
      fights = std::atoi(argv[++i]);
    } else if (a == "--seed" && more) {
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--no-spells") {
      spells = false;
    } else if (a == "--level" && more) {
      only = std::atoi(argv[++i]);
    } else if (a == "--data" && more) {
      data = argv[++i];
    } else {
      return usage();
    }
  }
  if (fights < 1 || only < 0 || only > 16) return usage();
  try {
    std::filesystem::current_path(data);
    Arena arena(spells, seed);
    std::printf("%d fights a row, seed %u, %s\n\n", fights, seed,
                spells ? "with spells" : "without spells");
    std::printf("| fight    | level | party | win %%  | rounds | lost   | loss %% | drawn |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (int level = 1; level <= 15; ++level) {
      if (only != 0 && only != level) continue;
      Tally t;
      for (int f = 0; f < fights; ++f) t.add(arena.fight(level, level, false));
      print_row("level", level, level, t);
    }
    for (int party_level : {12, 15}) {
      if (only != 0 && only != 16) continue;
      Tally t;
      for (int f = 0; f < fights; ++f) t.add(arena.fight(15, party_level, true));
      print_row("guardian", 15, party_level, t);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "balance: %s\n", e.what());
    return 1;
  }
  return 0;
}
