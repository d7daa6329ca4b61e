#pragma once
// Command-line options of PROGRAM and START (the front end's only; the game takes none).
#include <string>
#include <vector>

#include "frontends/common/frontend.h"

namespace vorthane {

struct ProgramOptions {
  FrontendOptions frontend;
  std::string screen_from;  // a picture to start with on the graphics screen (from START)
  bool help = false;
};

// Parses argv; false with a message in `error` for bad arguments.
bool parse_program_options(const std::vector<std::string>& args, ProgramOptions& options,
                           std::string& error);
// The display options again, for handing over to another program.
std::vector<std::string> display_arguments(const FrontendOptions& options);
extern const char* const kUsage;

}  // namespace vorthane
