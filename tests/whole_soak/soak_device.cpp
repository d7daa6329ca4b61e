#include "tests/whole_soak/soak_device.h"

#include <array>

#include "console/fatal.h"
#include "console/screen.h"
#include "startup/game.h"

namespace vorthane::soak {

namespace {

// Calls to the device without a key taken before the run counts as hung: far more than the
// longest wait the game makes between two keys.
constexpr long kHangCalls = 500000;

constexpr std::array<const char*, 28> kSpells = {
    "LOCAT", "EXPOS", "SILEN", "RESTO", "PARAL", "FUMBL", "PROTE", "STUN",  "REJUV", "FEAR",
    "BLESS", "REVIV", "CARNA", "PANAC", "MAGIC", "FIREB", "MINOR", "CHARM", "SHEIL", "POWER",
    "KILL",  "TELEP", "DISIN", "LIGHT", "DEATH", "MILD",  "MASS",  "ZZZZZ"};

}  // namespace

SoakDevice::SoakDevice(uint32_t seed, long key_budget) : random_(seed), budget_(key_budget) {}

void SoakDevice::call() {
  ++calls_;
  if (++calls_since_key_ > kHangCalls) throw SoakHang{};
}

std::optional<Key> SoakDevice::poll_key() {
  call();
  if (queue_.empty()) {
    // The dungeon polls on every pass of its loop: a pass without a key now and then lets the
    // wandering monsters come.
    if (idle_polls_ < 40 && chance(25)) {
      ++idle_polls_;
      return std::nullopt;
    }
    plan();
  }
  if (typed_ >= budget_) throw SessionEnd(0);
  Key key = queue_.front();
  queue_.pop_front();
  ++typed_;
  idle_polls_ = 0;
  calls_since_key_ = 0;
  return key;
}

void SoakDevice::wait_key() {
  call();
  if (typed_ >= budget_) throw SessionEnd(0);
  if (queue_.empty()) plan();
}

void SoakDevice::sleep(double seconds, bool) {
  call();
  clock_.advance(seconds);
}

void SoakDevice::type(std::string_view text) {
  for (char c : text) type_key(Key{static_cast<uint8_t>(c), 0});
}

namespace {

enum class Asking {
  kOther,
  kSpell,
  kYesNo,
  kPassword,
  kChoose,
  kName,
  kMember,
  kNumber,
  kFight,
  kTransferArm,
  kTown,
  kTrade,
  kBuy,
  kCreate,
  kGroupMenu,
  kAuxiliary,
  kMainMenu,
  kSpecial,
  kDungeon
};

struct Marker {
  const char* text;
  Asking asking;
  const char* kind;
};

// Texts that show what the game asks for. Old texts can stay on the screen below new ones,
// so the marker nearest above the cursor (where the game just printed) decides.
constexpr std::array<Marker, 28> kMarkers{{
    {"ENTER SPELL", Asking::kSpell, "spell"},
    {"(Y/N)", Asking::kYesNo, "yes-no"},
    {"ENTER PASSWORD", Asking::kPassword, "password"},
    {"ENTER CHARACTER'S #", Asking::kChoose, "choose"},
    {"ENTER CHARACTERS NAME", Asking::kName, "create"},
    {"ON WHO ?", Asking::kMember, "member"},
    {"WHO WILL", Asking::kMember, "member"},
    {"WHO DO YOU", Asking::kMember, "member"},
    {"WHICH MEMBER", Asking::kMember, "member"},
    {"WHICH CHARACTER", Asking::kMember, "member"},
    {"ENTER DELAY", Asking::kNumber, "number"},
    {"HOW MANY", Asking::kNumber, "number"},
    {"HOW MUCH", Asking::kNumber, "number"},
    {"WHICH ITEM", Asking::kNumber, "number"},
    {"WHAT ITEM", Asking::kBuy, "buy"},
    {"ENTER THE ITEM", Asking::kNumber, "number"},
    {"CHOOSE OPTION ?", Asking::kFight, "fight"},
    {"(T)RANSFER ITEM", Asking::kTransferArm, "transfer-arm"},
    {"(1) BENIDCT THE PRIEST", Asking::kTown, "town"},
    {"(1) WIZARD", Asking::kCreate, "create"},
    {"(1) DWARF", Asking::kCreate, "create"},
    {"(1) ENTER THE DUNGEON", Asking::kGroupMenu, "group-menu"},
    {"(1) CLEAR OFF DISK", Asking::kAuxiliary, "auxiliary"},
    {"(1) CREATE CHARACTERS", Asking::kMainMenu, "main-menu"},
    {"(L)ook   (C)ast spell", Asking::kSpecial, "special"},
    {"(F)oward (R)ight", Asking::kDungeon, "dungeon"},
    {"ENTER RACE", Asking::kCreate, "create"},
    {"(B)UY (S)ELL", Asking::kTrade, "trade"},
}};

}  // namespace

void SoakDevice::plan() {
  Asking asking = Asking::kOther;
  const char* kind = "other";
  if (screen_) {
    int best = 1000;
    for (int r = 1; r <= kRows; ++r) {
      std::string row;
      for (int c = 1; c <= kColumns; ++c) {
        uint8_t code = screen_->char_at(r, c);
        row += code >= 32 && code < 127 ? static_cast<char>(code) : ' ';
      }
      // Rows above the cursor count by their distance; rows below it come after them all.
      int distance = r <= screen_->row() ? screen_->row() - r : 100 + r;
      for (const Marker& marker : kMarkers) {
        if (distance < best && row.find(marker.text) != std::string::npos) {
          best = distance;
          asking = marker.asking;
          kind = marker.kind;
        }
      }
    }
  }
  ++seen_[kind];
  const std::string digit(1, static_cast<char>('1' + roll(6)));
  switch (asking) {
    case Asking::kSpell:
      if (!chance(10)) type(kSpells[static_cast<size_t>(roll(static_cast<int>(kSpells.size())))]);
      type_enter();
      break;
    case Asking::kYesNo:
      type(chance(85) ? "Y" : "N");
      break;
    case Asking::kPassword:
      type(chance(90) ? "PW" : "XX");
      type_enter();
      break;
    case Asking::kChoose:
      // Every choice asks for a password, which is slow to check: keep the groups small.
      type(chance(50) ? "99" : std::to_string(1 + roll(10)));
      type_enter();
      break;
    case Asking::kName: {
      std::string name = "S";
      for (int i = 0, n = 3 + roll(6); i < n; ++i) name += static_cast<char>('A' + roll(26));
      type(name);
      type_enter();
      break;
    }
    case Asking::kMember:
      type(chance(10) ? "0" : digit);
      if (chance(50)) type_enter();
      break;
    case Asking::kNumber:
      type(std::to_string(roll(chance(50) ? 10 : 120)));
      type_enter();
      break;
    case Asking::kFight: {
      int r = roll(100);
      if (r < 55) {
        type("F");
      } else if (r < 60) {
        type("P");
      } else if (r < 85) {
        type("S");
      } else if (r < 95) {
        type(std::string(1, "GTC"[roll(3)]));
      } else {
        type(std::string(1, static_cast<char>('A' + roll(26))));
      }
      break;
    }
    case Asking::kTransferArm:
      type(std::string(1, "TAEEE"[roll(5)]));
      break;
    case Asking::kTown: {
      int r = roll(100);
      type(r < 25 ? "1" : r < 55 ? "2" : r < 75 ? "3" : "4");
      break;
    }
    case Asking::kBuy:
      if (chance(40)) {
        type_key(Key{27, 0});
      } else {
        type(std::to_string(roll(120)));
        type_enter();
      }
      break;
    case Asking::kTrade:
      type(std::string(1, "BSEE"[roll(4)]));
      break;
    case Asking::kCreate:
      type(std::to_string(1 + roll(8)));
      break;
    case Asking::kGroupMenu: {
      int r = roll(100);
      type(r < 80 ? "1" : r < 94 ? "2" : "3");
      break;
    }
    case Asking::kAuxiliary: {
      // Mostly continuing the saved expedition; deleting, restoring and clearing now and then.
      int r = roll(1000);
      type(r < 2     ? "1"
           : r < 150 ? "2"
           : r < 300 ? "3"
           : r < 750 ? "4"
           : r < 880 ? "5"
           : r < 997 ? "6"
                     : "7");
      break;
    }
    case Asking::kMainMenu: {
      int r = roll(100);
      type(r < 5 ? "1" : r < 35 ? "2" : "3");
      break;
    }
    case Asking::kSpecial:
      type(std::string(1, "LCDAESSE"[roll(8)]));
      break;
    case Asking::kDungeon:
      plan_dungeon();
      break;
    case Asking::kOther: {
      // Anything else: the keys a player presses most, and now and then any key at all.
      int r = roll(100);
      if (r < 30) {
        type(digit);
      } else if (r < 45) {
        type_enter();
      } else if (r < 55) {
        type(chance(50) ? "Y" : "N");
      } else if (r < 65) {
        type(" ");
      } else if (r < 70) {
        type_key(Key{27, 0});
      } else if (r < 90) {
        type(std::string(1, "FRLKSCPEATGD"[roll(12)]));
      } else {
        type_key(Key{1 + roll(255), 0});
      }
      break;
    }
  }
  if (queue_.empty()) type_enter();
}

void SoakDevice::plan_dungeon() {
  // A party that has fallen off the levels (a teleport beyond the deepest one, say) is killed
  // and the ending waits for a key with the options still shown: only a living party counts.
  bool alive = false;
  for (int i = 1; game_ && i <= game_->party_size; ++i) {
    alive = alive || game_->party[static_cast<size_t>(i)].health >= 1;
  }
  if (alive) {
    const Expedition& e = game_->expedition;
    if (e.dungeon_level > deepest_) deepest_ = e.dungeon_level;
    if (position_fault_.empty() &&
        (!e.on_square() || e.dungeon_level < 1 || e.dungeon_level > kLevelCount)) {
      position_fault_ = "party off the grid: level " + std::to_string(e.dungeon_level) +
                        ", offset " + std::to_string(e.square_offset);
    }
  }
  // Walk in runs: forward mostly, turning often enough to leave dead ends.
  int r = roll(100);
  if (r < 60) {
    for (int i = 0, n = 1 + roll(4); i < n; ++i) type("F");
  } else if (r < 75) {
    type("R");
  } else if (r < 90) {
    type("L");
  } else if (r < 96) {
    type("K");
  } else {
    type("S");
  }
}

}  // namespace vorthane::soak
