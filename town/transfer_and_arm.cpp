// The transfer-and-arm menu: one member gives an item or gold to another (or to himself)
// and chooses the weapon at hand and the armour worn among the items he holds.
#include "town/transfer_and_arm.h"

#include <cmath>
#include <string>
#include <utility>

#include "roster/character_sheet.h"
#include "roster/roster_list.h"
#include "startup/game.h"
#include "town/party_panel.h"

namespace vorthane {

namespace {

constexpr int kPromptRow = 20;
constexpr int kWeaponSlot = 1;
constexpr int kArmourSlot = 2;

void ask_receiver(Console& c) {
  c.print_line("WHO DO YOU WANT TO GIVE IT TO ?");
}

// Returns false when an empty slot was offered, which ends the whole menu.
bool transfer(Game& game, int member) {
  Console& c = game.console;
  show_character_sheet(game, member);
  c.locate(kPromptRow, 1);
  c.print_line("DO YOU WANT TO TRANSFER (G)OLD OR (#)ITEM ");
  int slot = 0;
  for (;;) {
    Key key = c.get_key();
    if (upper_code(key) == 'G' && !key.extended()) break;
    slot = digit_value(key);
    if (slot >= 1 && slot <= kLastItemSlot) break;
    slot = 0;
  }
  if (slot == 0) {
    // Gold. A negative amount would take gold from the receiver: it is asked for again.
    Member& giver = game.member(member);
    float amount = 0;
    for (;;) {
      c.clear();
      draw_party_panel(game);
      c.print("YOU HAVE ");
      c.print_number(giver.gold);
      c.print_line("GOLD");
      float value = leading_number(c.read_text("HOW MUCH DO YOU WANT TO TRANSFER ", true));
      if (value > giver.gold || value < 0) continue;
      amount = std::floor(value);
      break;
    }
    ask_receiver(c);
    Member& receiver = game.member(choose_member(game));
    receiver.gold = receiver.gold + amount;
    giver.gold = giver.gold - amount;
    return true;
  }

  float code = game.member(member).item[static_cast<size_t>(slot)];
  if (code == 0) return false;
  c.clear();
  draw_party_panel(game);
  ask_receiver(c);
  Member& receiver = game.member(choose_member(game));
  int free = first_free_pack_slot(receiver);
  if (free == 0) {
    c.print_line("HE DOES NOT HAVE ENOUGH ROOM TO CARRY IT");
    return true;
  }
  // The receiver's slot is filled first, so a member giving to himself keeps the item.
  receiver.item[static_cast<size_t>(free)] = code;
  game.member(member).item[static_cast<size_t>(slot)] = 0;
  return true;
}

void arm(Game& game, int member) {
  Console& c = game.console;
  Member& m = game.member(member);
  show_character_sheet(game, member);
  for (;;) {
    c.locate(kPromptRow, 1);
    c.print_line("WHICH ITEM DO YOU WISH TO ARM YOURSELF WITH ?(0-EXIT)");
    int slot = 0;
    for (;;) {
      Key key = c.get_key();
      if (!key.extended() && key.code == '0') return;
      slot = digit_value(key);
      if (slot >= 1 && slot <= kLastItemSlot) break;
    }
    float& chosen = m.item[static_cast<size_t>(slot)];
    int number = item_number(chosen);
    if (may_arm(m.character_class, number)) {
      int target = number < kFirstArmour ? kWeaponSlot : kArmourSlot;
      std::swap(chosen, m.item[static_cast<size_t>(target)]);
      return;
    }
    c.locate(kPromptRow + 1, 1);
    c.print_line("UNABLE TO EQUIP WITH THAT ITEM");
  }
}

}  // namespace

bool may_arm(float character_class, int item) {
  struct Ranges {
    int weapon_low, weapon_high, armour_high;
  };
  // Indexed by class 1..8; armour always starts at 93.
  static constexpr Ranges kArming[] = {
      {12, 47, 96},  // WIZARD
      {0, 92, 114},  // WARLORD
      {0, 23, 106},  // PRIEST
      {0, 74, 114},  // SAMURAI
      {0, 74, 101},  // NINJA
      {0, 74, 101},  // THIEF
      {0, 37, 98},   // BARD
      {0, 92, 114},  // CAVALIER
  };
  // UNDECIDED (and any code a damaged record may hold) arms nothing.
  if (!(character_class >= 1 && character_class <= 8)) return false;
  if (character_class != std::floor(character_class)) return false;
  const Ranges& r = kArming[static_cast<int>(character_class) - 1];
  if (item < kFirstArmour) return item >= r.weapon_low && item <= r.weapon_high;
  return item <= r.armour_high;
}

void transfer_and_arm(Game& game, int member) {
  Console& c = game.console;
  for (;;) {
    c.print_line();
    c.print_line("(T)RANSFER ITEM  (A)RM  (E)XIT");
    c.print_line("ENTER OPTION");
    for (;;) {
      Key key = c.get_key();
      if (key.extended()) continue;
      int option = upper_code(key);
      if (option == 'E') return;
      if (option == 'A') {
        arm(game, member);
        break;
      }
      if (option == 'T') {
        if (!transfer(game, member)) return;
        break;
      }
    }
  }
}

}  // namespace vorthane
