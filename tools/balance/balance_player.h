#pragma once
// A simple player for the combat screens: fighters fight, the bard sings when the song
// stands a fair chance, the wizard casts the strongest attack spell the units pay for, the
// priest heals a member in danger and otherwise casts or fights. Every choice is confirmed
// and the award's key is pressed.
#include <optional>
#include <string>

#include "console/device.h"
#include "console/screen.h"

namespace vorthane {
struct Game;
}

namespace vorthane::balance {

class PolicyDevice;

class Player {
 public:
  Player(Game& game, PolicyDevice& device, bool spells)
      : game_(game), device_(device), spells_(spells) {}

  // The key for the screen as it stands; nothing for a screen the player does not know.
  std::optional<Key> operator()(const Screen& screen);

  int rounds() const { return rounds_; }
  // True when the fight went on past the round limit and the player stopped it.
  bool gave_up() const { return gave_up_; }
  void reset() { rounds_ = 0, gave_up_ = false, refused_ = false; }

  // Fights that neither side can end (blows that heal, say) are stopped here.
  static constexpr int kRoundLimit = 100;

 private:
  // Member j's choice as the keys that make it: an option letter, or "S", a spell and Enter
  // (and the member a healing spell is aimed at).
  std::string choose(int j) const;
  std::string wizard(int j) const;
  std::string priest(int j) const;
  std::string bard(int j) const;
  // The keys of spell `text` when member j may cast it now, else "".
  std::string spell(int j, const std::string& text, int aimed_at = 0) const;

  Game& game_;
  PolicyDevice& device_;
  bool spells_;
  bool refused_ = false;  // a spell of this round was refused: fight instead
  int rounds_ = 0;
  bool gave_up_ = false;
};

}  // namespace vorthane::balance
