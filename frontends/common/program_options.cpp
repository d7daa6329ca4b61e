/*
 * Turns command-line words into ProgramOptions and turns the front end's part back into words. The
 * parser walks the arguments once, left to right, so a repeated option keeps its last value, and
 * it stops at the first bad one. The reverse direction writes options the parser accepts, which
 * lets one program start another with the same display settings.
 */
#include "frontends/common/program_options.h"

#include "frontends/headless/script.h"

namespace vorthane {

const char* const kUsage =
    "usage: PROGRAM [--display window|terminal|headless] [--record FILE] [--transcript FILE]\n"
    "               [--scale N] [--fullscreen] [--phosphor white|green|amber]\n"
    "       PROGRAM --headless [--keys FILE] [--dump PREFIX] [--clock HH:MM:SS] [--record FILE]\n"
    "               [--transcript FILE]\n";

// Fields are filled in as the words are read, so after a false return `options` may hold part of
// the command line, even the rejected value.
bool parse_program_options(const std::vector<std::string>& args, ProgramOptions& options,
                           std::string& error) {
  FrontendOptions& f = options.frontend;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the option and steps `i` past it, so the loop does not read it as an
    // option. `a` still refers to the option's own word, which the messages name.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      f.display = "headless";
    } else if (a == "--display") {
      if (!value(f.display)) return false;
      if (f.display != "headless" && f.display != "terminal" && f.display != "window") {
        error = "unknown display: " + f.display;
        return false;
      }
    } else if (a == "--keys") {
      if (!value(f.keys_file)) return false;
    } else if (a == "--dump") {
      if (!value(f.dump_prefix)) return false;
    } else if (a == "--clock") {
      double t;
      if (!value(f.clock)) return false;
      // `t` only serves the check; the clock is kept as text.
      if (!parse_clock(f.clock, t)) {
        error = "--clock wants HH:MM:SS";
        return false;
      }
    } else if (a == "--record") {
      if (!value(f.record_file)) return false;
    } else if (a == "--transcript") {
      if (!value(f.transcript_file)) return false;
    } else if (a == "--scale") {
      if (!value(v)) return false;
      // At most two digits, and never empty because `value` refuses that, so std::stoi cannot
      // throw and the result is 0 to 99.
      if (v.size() > 2 || v.find_first_not_of("0123456789") != std::string::npos) {
        error = "--scale wants a whole number";
        return false;
      }
      f.scale = std::stoi(v);
    } else if (a == "--fullscreen") {
      f.fullscreen = true;
    } else if (a == "--phosphor") {
      if (!value(f.phosphor)) return false;
      if (f.phosphor != "white" && f.phosphor != "green" && f.phosphor != "amber") {
        error = "unknown phosphor: " + f.phosphor;
        return false;
      }
    } else if (a == "--screen-from") {
      if (!value(options.screen_from)) return false;
      f.handover = options.screen_from;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else {
      error = "unknown option: " + a;
      return false;
    }
  }
  // Checked after the loop so that --keys may come before --headless.
  if (f.display != "headless" && (!f.keys_file.empty())) {
    error = "--keys needs --headless";
    return false;
  }
  return true;
}

// The picture from --screen-from is not passed on. Settings equal to their defaults are mostly
// left out, as the parser's defaults restore them: scale 0 and white add nothing, while scale 2
// adds "--scale 2".
std::vector<std::string> display_arguments(const FrontendOptions& f) {
  std::vector<std::string> out;
  if (!f.display.empty()) out.insert(out.end(), {"--display", f.display});
  if (f.display == "headless") {
    // Written for headless only, since the parser refuses --keys with another display.
    if (!f.keys_file.empty()) out.insert(out.end(), {"--keys", f.keys_file});
    out.insert(out.end(), {"--dump", f.dump_prefix, "--clock", f.clock});
  }
  if (!f.record_file.empty()) out.insert(out.end(), {"--record", f.record_file});
  if (!f.transcript_file.empty()) out.insert(out.end(), {"--transcript", f.transcript_file});
  if (f.scale > 0) out.insert(out.end(), {"--scale", std::to_string(f.scale)});
  if (f.fullscreen) out.push_back("--fullscreen");
  if (f.phosphor != "white") out.insert(out.end(), {"--phosphor", f.phosphor});
  return out;
}

}  // namespace vorthane
