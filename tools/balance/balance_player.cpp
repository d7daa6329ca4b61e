/*
 * Turns the combat screen into keys. The call operator recognises a prompt by its text and place,
 * and at a menu finds the member by the name shown. The class methods then try spells in order of
 * preference through spell, whose empty result means "try the next", and end with F when none can
 * be cast. The round count and the refusal flag carry over between calls.
 */
#include "tools/balance/balance_player.h"

#include "combat/combat_rules.h"
#include "spells/spell_table.h"
#include "startup/game.h"
#include "tools/balance/policy_device.h"

namespace vorthane::balance {

namespace {

constexpr char kEnter = 13;

bool shows(const Screen& screen, int row, int column, const std::string& text) {
  return screen_text(screen, row, column, static_cast<int>(text.size())) == text;
}

// True while a member's menu waits for its option.
bool at_menu(const Screen& screen) {
  for (int row = 4; row <= 10; ++row) {
    if (shows(screen, row, 50, "CHOOSE OPTION ?")) return true;
  }
  return false;
}

// Looks at the text just left of the cursor, on whichever row it stands. The prompt is 13
// characters long, so a cursor before column 14 cannot match.
bool at_spell_prompt(const Screen& screen) {
  const std::string prompt = "ENTER SPELL? ";
  int column = screen.column() - static_cast<int>(prompt.size());
  return column >= 1 && shows(screen, screen.row(), column, prompt);
}

}  // namespace

std::optional<Key> Player::operator()(const Screen& screen) {
  // A spell refused after all: the empty line goes back to the menu, where the member
  // fights instead.
  if (at_spell_prompt(screen)) {
    refused_ = true;
    return Key{kEnter, 0};
  }
  if (shows(screen, 10, 40, "Is it correct? (Y/N)")) {
    // rounds_ counts confirmed rounds, so the confirmation after the 100th gets no key. gave_up_
    // must be set here, as it is what lets Arena tell a draw from an unknown screen.
    if (rounds_ == kRoundLimit) {
      gave_up_ = true;
      return std::nullopt;
    }
    ++rounds_;
    refused_ = false;
    return Key{'Y', 0};
  }
  if (shows(screen, 9, 44, "(HIT A KEY)")) return Key{' ', 0};
  if (!at_menu(screen)) return std::nullopt;
  for (int j = 1; j <= game_.party_size; ++j) {
    if (!shows(screen, 1, 54, game_.party[static_cast<size_t>(j)].name)) continue;
    // The flag lasts until the round is confirmed, so after a refusal the members still to choose
    // fight too.
    std::string keys = refused_ ? "F" : choose(j);
    // The first key is returned and the rest queued. The device empties its queue before asking
    // again, so the spell prompt is normally answered from there and reaches this player only
    // after a refusal.
    device_.type(keys.substr(1));
    return Key{static_cast<unsigned char>(keys[0]), 0};
  }
  return std::nullopt;
}

std::string Player::choose(int j) const {
  float character_class = game_.party[static_cast<size_t>(j)].character_class;
  if (character_class == 1) return wizard(j);
  if (character_class == 3) return priest(j);
  if (character_class == 7) return bard(j);
  return "F";
}

std::string Player::spell(int j, const std::string& text, int aimed_at) const {
  if (!spells_) return "";
  const Member& m = game_.party[static_cast<size_t>(j)];
  // A member of level 5 with energy 100 has 500 units.
  float units = m.level * m.energy;
  if (!find_spell(m.character_class, spell_key(text), m.level, units, game_.group.count)) return "";
  std::string keys = "S" + text + kEnter;
  if (aimed_at > 0) keys += static_cast<char>('0' + aimed_at);
  return keys;
}

// Against three monsters of level 10 the order is DEATH, FIRE STORM, POWER, LIGHT; the last two
// spells are held back by their level limits.
std::string Player::wizard(int j) const {
  const MonsterGroup& g = game_.group;
  std::string keys;
  if (g.level <= 30) keys = spell(j, "DEATH");
  if (keys.empty() && g.count >= 2) keys = spell(j, "FIRE STORM");
  if (keys.empty() && g.count >= 2 && g.level < 25) keys = spell(j, "POWER");
  if (keys.empty()) keys = spell(j, "LIGHT");
  if (keys.empty() && g.count >= 2 && g.level < 8) keys = spell(j, "FIREB");
  if (keys.empty() && g.level < 9) keys = spell(j, "MAGIC");
  return keys.empty() ? "F" : keys;
}

std::string Player::priest(int j) const {
  // Heal the living member in most danger; otherwise attack.
  int weakest = 0;
  for (int i = 1; i <= game_.party_size; ++i) {
    float health = game_.party[static_cast<size_t>(i)].health;
    // Health below 1 is passed over. Ties keep the lower slot: 35, 20, 20 picks slot 2.
    if (health >= 1 && health < 40 &&
        (weakest == 0 || health < game_.party[static_cast<size_t>(weakest)].health)) {
      weakest = i;
    }
  }
  std::string keys;
  if (weakest > 0) {
    keys = spell(j, "BLESS", weakest);
    if (keys.empty()) keys = spell(j, "REJUV", weakest);
    if (keys.empty()) keys = spell(j, "MILD HEAL", weakest);
  }
  if (keys.empty() && game_.group.level < 8 && game_.group.count >= 2) keys = spell(j, "CARNA");
  if (keys.empty() && game_.group.level < 12) keys = spell(j, "FIRE BOLT");
  return keys.empty() ? "F" : keys;
}

// The song does not go through spell, so it is chosen even when spells are switched off.
std::string Player::bard(int j) const {
  const Member& m = game_.party[static_cast<size_t>(j)];
  const MonsterGroup& g = game_.group;
  // The song keeps the award whole; sing when it stands a fair chance.
  if (charm_chance(m.level, static_cast<float>(g.level), m.charisma, g.resistance) >= 40)
    return "C";
  std::string keys;
  if (g.primary_attack == 5 || g.secondary_attack == 5) keys = spell(j, "SILEN");
  if (keys.empty() && g.level < 9) keys = spell(j, "GRIP IT");
  return keys.empty() ? "F" : keys;
}

}  // namespace vorthane::balance
