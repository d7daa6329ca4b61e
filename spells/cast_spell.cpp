// Placeholder until the spells are built: every spell is refused.
#include "spells/cast_spell.h"

#include "dungeon/message_area.h"
#include "startup/game.h"

namespace vorthane {

CastOutcome cast_spell(Game& game, int caster, SpellPass pass) {
  Member& m = game.party[static_cast<size_t>(caster)];
  CastOutcome outcome{m.level * m.energy, SpellResult::kNone};
  print_at(game.console, 13, 43,
           pass == SpellPass::kChoosing ? "UNABLE TO CAST SPELL" : "SPELL HAD NO EFFECT");
  if (pass == SpellPass::kChoosing) m.action.assign(1, 'Z');
  message_delay(game);
  blanks_at(game.console, 13, 43, 36);
  return outcome;
}

}  // namespace vorthane
