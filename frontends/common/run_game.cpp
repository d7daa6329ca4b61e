/*
 * Runs start-up, hands its result to the main flow and turns whichever way the game ends into a
 * GameEnd. A plain return from the flow leaves status 0 and no message.
 */
#include "frontends/common/run_game.h"

#include "console/fatal.h"
#include "startup/flow.h"

namespace vorthane {

GameEnd run_game(Console& console, const std::string& screen_from, double hold_seconds) {
  GameEnd end;
  Game game(console);
  try {
    // Inside the try, so an exception while the picture loads ends the game the same way as a
    // later one.
    if (!screen_from.empty()) {
      console.select_graphics();
      console.load_picture(screen_from);
    }
    run_flow(game, start_up(game, hold_seconds));
  } catch (const SessionEnd& session) {
    // The session's own status is passed on, with no message.
    end.status = session.status();
  } catch (const FatalError& e) {
    end.status = 1;
    end.message = e.what();
    end.file = e.file();
    // The message goes on a line of its own, as the platform shows its errors.
    Screen& screen = console.screen();
    if (screen.column() != 1) screen.new_line();
    screen.print(end.message, true);
    console.present();
  } catch (const std::exception& e) {
    end.status = 1;
    end.message = std::string("internal error: ") + e.what();
  }
  return end;
}

}  // namespace vorthane
