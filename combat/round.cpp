// The combat round: every living member chooses an action, the whole choice is confirmed,
// then members and monsters take turns in the order member 1, monster 1, member 2 ...
#include <algorithm>
#include <string>
#include <vector>

#include "combat/combat_turns.h"
#include "dungeon/message_area.h"
#include "spells/cast_spell.h"
#include "startup/game.h"
#include "town/party_panel.h"

namespace vorthane {

namespace {

constexpr int kNameRow = 1;
constexpr int kNameColumn = 54;
constexpr int kFirstOptionRow = 3;
constexpr int kOptionColumn = 50;
constexpr int kGroupLineRow = 14;
constexpr int kLastMenuRow = 13;
constexpr int kEraseColumn = 34;
constexpr int kEraseWidth = 45;
constexpr int kSpellColumn = 35;
constexpr int kSpellBlanks = 40;

struct Option {
  char key;
  const char* text;
};

// The options of a class in menu order: fight and parry for all, then the class's own.
std::vector<Option> options_of(float character_class) {
  std::vector<Option> options = {{'F', "(F)ight"}, {'P', "(P)arry"}};
  bool wizard = character_class == 1, priest = character_class == 3;
  bool samurai = character_class == 4, ninja = character_class == 5;
  bool bard = character_class == 7;
  if (wizard || priest || bard) options.push_back({'S', "(S)pell         "});
  if (samurai || ninja) options.push_back({'G', "(G)rapple      "});
  if (priest) options.push_back({'T', "(T)urn          "});
  if (bard) options.push_back({'C', "(C)harm         "});
  return options;
}

// Shows member j's menu and returns r, the first row below the last option.
int show_menu(Game& game, int j, const std::vector<Option>& options) {
  Console& c = game.console;
  print_at(c, kGroupLineRow, kOptionColumn, "(");
  c.print_number(static_cast<float>(game.group.count));
  c.print(")");
  c.print(game.group.name);
  print_at(c, kNameRow, kNameColumn, game.member(j).name);
  c.print(std::string(12, ' '));
  int row = kFirstOptionRow;
  for (const Option& option : options) print_at(c, row++, kOptionColumn, option.text);
  for (int erase = row; erase <= kLastMenuRow; ++erase)
    blanks_at(c, erase, kEraseColumn, kEraseWidth);
  print_at(c, row + 1, kOptionColumn, "CHOOSE OPTION ?");
  return row;
}

// Waits for one of the offered keys (lower case counts as capital).
char read_option(Console& c, const std::vector<Option>& options) {
  for (;;) {
    Key key = c.get_key();
    if (key.extended()) continue;
    int code = upper_code(key);
    for (const Option& option : options) {
      if (option.key == code) return option.key;
    }
  }
}

// Member j's choice. The spell prompt returns to the menu on an empty line and asks again
// after a refused spell.
void choose_action(Game& game, int j) {
  Member& m = game.member(j);
  std::vector<Option> options = options_of(m.character_class);
  for (;;) {
    int r = show_menu(game, j, options);
    char key = read_option(game.console, options);
    if (key != 'S') {
      m.action.assign(1, key);
      return;
    }
    for (;;) {
      game.console.locate(r + 3, kSpellColumn);
      m.action = game.console.read_text("ENTER SPELL");
      if (m.action.empty()) break;  // back to the menu
      cast_spell(game, j, SpellPass::kChoosing);
      if (m.action != "Z") return;
      blanks_at(game.console, r + 3, kSpellColumn, kSpellBlanks);
    }
  }
}

}  // namespace

void choose_actions(Game& game) {
  for (;;) {
    for (int j = 1; j <= game.party_size; ++j) {
      Member& m = game.member(j);
      if (m.health < 1) {
        m.action.assign(1, 'X');
      } else {
        choose_action(game, j);
      }
    }
    clear_message_area(game.console);
    print_at(game.console, 10, 40, "Is it correct? (Y/N)");
    if (game.console.get_yes_no()) return;
  }
}

DungeonStep step_after(TurnEnd end) {
  switch (end) {
    case TurnEnd::kPartyMoved:
      return DungeonStep::kLoadLevel;
    case TurnEnd::kMapChanged:
      return DungeonStep::kFullRebuild;
    case TurnEnd::kPartyKilled:
      return DungeonStep::kPartyKilled;
    case TurnEnd::kFlight:
    case TurnEnd::kGoOn:
      break;
  }
  return DungeonStep::kReturnToDungeon;
}

DungeonStep fight(Game& game) {
  MonsterGroup& group = game.group;
  while (group.count > 0) {
    clear_message_area(game.console);
    game.console.discard_keys();
    choose_actions(game);

    int round_length = std::max(group.count, game.party_size);
    clear_message_area(game.console);
    for (int j = 1; j <= round_length; ++j) {
      TurnEnd end = TurnEnd::kGoOn;
      if (j <= game.party_size) end = member_turn(game, j);
      if (end == TurnEnd::kGoOn && j <= group.count) end = monster_turn(game, j);
      if (end != TurnEnd::kGoOn) {
        // However the fight ends early, no group is left in front of the party.
        group.count = 0;
        return step_after(end);
      }
    }
    draw_party_panel(game);
  }
  return victory(game);
}

}  // namespace vorthane
