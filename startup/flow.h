#pragma once
// The main flow: every screen returns the entry point to go to next, and one trampoline
// dispatches. Nothing recurses and nothing returns to a caller.
#include "startup/game.h"

namespace vorthane {

enum class Entry {
  kMainMenu,            // rereads STAT.TXT, then the title screen
  kTitleScreen,         // the title box and main menu
  kCreateCharacter,     // main menu (1)
  kOrganiseGroup,       // main menu (2)
  kAuxiliaryMenu,       // main menu (3), drawn over the title screen
  kGroupMenu,           // the hub of play
  kTown,                // group menu (2)
  kDungeon,             // group menu (1): a new expedition
  kContinueExpedition,  // auxiliary menu (4): resumes a saved party, if there is one
  kQuit,                // auxiliary menu (7): text screen cleared, program ends
};

using ScreenFunction = Entry (*)(Game&);

// Runs screens from `start` until one returns kQuit.
void run_flow(Game& game, Entry start);

// The screen function of each entry point (defined by the subsystem that owns it).
Entry main_menu_entry(Game& game);
Entry title_screen(Game& game);
Entry create_character(Game& game);
Entry organise_group(Game& game);
Entry auxiliary_menu(Game& game);
Entry group_menu(Game& game);
Entry town_menu(Game& game);
Entry enter_dungeon(Game& game);
Entry continue_expedition(Game& game);

// Start-up of the game: delay, catalogue, text screen. Returns the first entry point.
Entry start_up(Game& game, double hold_seconds = 0);

}  // namespace vorthane
