// Sam's trading post: one member buys any catalogue item with any bonus digit, or sells
// one of the six items he holds for a quarter of its price.
#include <cmath>
#include <string>

#include "startup/game.h"
#include "town/party_panel.h"
#include "town/town_services.h"

namespace vorthane {

namespace {

// Lets one chosen member trade in a key-driven loop until E is pressed, changing his gold and item
// slots directly in the party record. An item is held as one float: the whole part is the
// catalogue number and the tenths digit the bonus, and a slot of 0 is empty. Selling credits gold
// and empties a slot; buying goes from catalogue pages to a list of ten bonus variants and then to
// payment. Both return where the store prompt should go next, so the loop can redraw it.
constexpr int kStoreEscape = 27;
// Must stay three columns of kPageRows (3 * 19 = 57), or paging would skip or repeat items.
constexpr int kPageItems = 57;
constexpr int kPageRows = 19;
constexpr int kLastItem = kItemCount - 1;
constexpr const char* kStorePrompt = "DO YOU WANT TO (B)UY (S)ELL OR (E)XIT ?      ";

// Where the store prompt goes once a sale or purchase ends.
enum class Prompt { kAtCursor, kAtRow13 };

void store_prompt(Console& c, Prompt where) {
  if (where == Prompt::kAtRow13) {
    c.clear();
    c.locate(13, 20);
  }
  c.print_line(kStorePrompt);
}

void rule(Console& c, int length) {
  c.print_line(std::string(static_cast<size_t>(length), '-'));
}

// The store's own class table. It warns only; arming has its own, stricter table for the
// SAMURAI.
bool store_allows(float character_class, int item) {
  struct Ranges {
    int weapon_high, armour_high;
  };
  static constexpr Ranges kStore[] = {
      {47, 96},   // WIZARD: weapons from 12 only
      {92, 114},  // WARLORD
      {23, 106},  // PRIEST
      {92, 114},  // SAMURAI
      {74, 101},  // NINJA
      {74, 101},  // THIEF
      {37, 98},   // BARD
      {92, 114},  // CAVALIER
  };
  // Written as a negated range test so that a NaN class is refused too, before the cast to an
  // index.
  if (!(character_class >= 1 && character_class <= 8)) return false;
  if (character_class != std::floor(character_class)) return false;
  int index = static_cast<int>(character_class);
  const Ranges& r = kStore[index - 1];
  // Only class 1 has a lower weapon limit: item 11 is refused to a WIZARD and 12 accepted, while
  // 48 is over his upper limit.
  if (item < kFirstArmour) return item <= r.weapon_high && (index != 1 || item >= 12);
  return item <= r.armour_high;
}

float sale_value(const Game& game, float code) {
  // Rounds down to whole gold, so a price of 50 gives 12. The sale list and the payment both use
  // this, so the member gets the amount shown.
  return std::floor(game.catalogue.item_price(code) * 0.25f);
}

Prompt sale(Game& game, Member& m) {
  Console& c = game.console;
  c.clear();
  c.print_line(" # )     ITEM                    VALUE");
  rule(c, 40);
  for (int k = 1; k <= kLastItemSlot; ++k) {
    c.print_number(static_cast<float>(k));
    c.print(")  ");
    c.print(game.catalogue.item_text(m.item[static_cast<size_t>(k)]));
    c.tab(30);
    c.print_using("#######,", sale_value(game, m.item[static_cast<size_t>(k)]));
    c.print_line();
  }
  c.print_line();
  c.print_line("WHICH ITEM TO YOU WANT TO SELL (0-NONE)");
  int k = 0;
  do {
    k = digit_value(c.get_key());  // every key but 1-9 counts as 0: no sale
  } while (k > kLastItemSlot);
  if (k > 0) {
    float& slot = m.item[static_cast<size_t>(k)];
    // The value is read through the slot reference, so the gold must be credited before the slot
    // is zeroed.
    m.gold = m.gold + sale_value(game, slot);
    slot = 0;
  }
  return Prompt::kAtCursor;
}

void catalogue_page(Game& game, int first) {
  Console& c = game.console;
  c.clear();
  c.tab(31);
  c.print_line("SAM'S TRADING POST");
  rule(c, 80);
  for (int j = first; j < first + kPageRows; ++j) {
    for (int column = 0; column < 3; ++column) {
      static constexpr int kColumnStart[] = {1, 31, 55};
      // Numbers run down the columns: the first row of page one shows 1, 20 and 39.
      int item = j + column * kPageRows;
      c.tab(kColumnStart[column]);
      c.print_using("(###)", static_cast<float>(item));
      c.print(game.catalogue.item_text(static_cast<float>(item)));
    }
    c.print_line();
  }
}

// Shows the two catalogue pages in turn until ESC, then asks for an item number.
float choose_item(Game& game) {
  Console& c = game.console;
  int first = 1;
  for (;;) {
    catalogue_page(game, first);
    c.locate(24, 1);
    c.print("HIT ANY KEY TO VIEW MORE( OR ESC IF YOU HAVE CHOSEN )");
    // Drops keys typed ahead, so that each page waits for a fresh key.
    c.discard_keys();
    if (c.get_key().code == kStoreEscape) break;
    first += kPageItems;
    // Pages start at 1 and 58; the next step gives 115, which wraps back to 1.
    if (first > 113) first = 1;
  }
  c.locate(24, 1);
  // The paging prompt is longer than the question that replaces it, so its tail would stay on the
  // row without this blanking.
  c.print(std::string(75, ' '));
  c.locate(24, 1);
  return std::floor(c.read_number("ENTER THE ITEM(#) TO BE VIEWED  MORE CLOSELY"));
}

void close_view(Game& game, int item) {
  Console& c = game.console;
  c.print_line(" # )  ITEM                       COST");
  rule(c, 40);
  for (int g = 0; g <= 9; ++g) {
    float code = static_cast<float>(item) + static_cast<float>(g) / 10;
    c.print_number(static_cast<float>(g));
    c.print(")  ");
    c.print(game.catalogue.item_text(code));
    c.tab(30);
    c.print_using("#######,", game.catalogue.item_price(code));
    c.print_line();
  }
}

Prompt purchase(Game& game, Member& m) {
  Console& c = game.console;
  float chosen = choose_item(game);
  c.clear();
  // Item 0, numbers past the catalogue and NaN end the purchase with nothing changed.
  if (!(chosen >= 1 && chosen <= kLastItem)) return Prompt::kAtRow13;
  int item = static_cast<int>(chosen);
  close_view(game, item);
  if (!store_allows(m.character_class, item)) {
    c.print_line("YOU ARE UNABLE TO USE THIS TYPE OF ITEM");
  }
  for (;;) {
    rule(c, 40);
    c.print_line();
    c.print("YOU HAVE ");
    c.print_number(m.gold);
    c.print_line("GOLD");
    c.print_line("WHAT ITEM DO YOU WANT TO BUY (ESC -NONE) ?");
    Key key;
    do {
      key = c.get_key();
      if (key.code == kStoreEscape) return Prompt::kAtRow13;
    } while (key.code < '0' || key.code > '9');
    // Builds the code just as close_view does, so the price charged is the one listed: item 20
    // with key 3 gives 20.3.
    float code = static_cast<float>(item) + static_cast<float>(key.code - '0') / 10;
    float price = game.catalogue.item_price(code);
    if (m.gold < price) {
      c.print_line("YOU DO NOT HAVE ENOUGH MONEY ");
      // Asks again with the list still above, so a cheaper bonus can be picked or ESC pressed.
      continue;
    }
    int slot = first_free_pack_slot(m);
    if (slot == 0) {
      c.print_line("YOU DO NOT HAVE ENOUGH ROOM TO CARRY IT");
      return Prompt::kAtCursor;
    }
    // Reached only once both gold and a free slot are confirmed, so a refused purchase leaves the
    // member unchanged.
    m.item[static_cast<size_t>(slot)] = code;
    m.gold = m.gold - price;
    return Prompt::kAtCursor;
  }
}

}  // namespace

void trading_post(Game& game) {
  Console& c = game.console;
  c.locate(12, 1);
  c.print_line("WHICH MEMBER WANTS TO ENTER THE STORE ?");
  Member& m = game.member(choose_member(game));
  c.locate(13, 20);
  c.print_line(kStorePrompt);
  for (;;) {
    switch (upper_code(c.get_key())) {
      case 'S':
        // The sale runs to its end before store_prompt starts, because its result is the argument.
        store_prompt(c, sale(game, m));
        break;
      case 'B':
        store_prompt(c, purchase(game, m));
        break;
      case 'E':
        return;
      default:
        break;
    }
  }
}

}  // namespace vorthane
