#pragma once
// Key scripts: characters typed as they stand (line ends ignored), braces naming keys and
// actions: {ENTER} {ESC} {BS} {TAB} {SPACE} {UP} ... {F1}..{F10}, {CODE n}, {SCAN n},
// {LBRACE}, {IDLE n}, {CLOCK HH:MM:SS}, {DUMP name}, {CLOSE}.
#include <stdexcept>
#include <string>
#include <vector>

#include "console/device.h"

namespace vorthane {

struct ScriptStep {
  enum Kind { kKey, kIdle, kClock, kDump, kClose } kind = kKey;
  Key key;           // kKey
  int count = 0;     // kIdle: polls that find no key
  double time = 0;   // kClock: seconds since midnight
  std::string name;  // kDump
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a script; ScriptError names the bad brace and its line.
std::vector<ScriptStep> parse_script(const std::string& text);
// "HH:MM:SS" to seconds since midnight; false when malformed.
bool parse_clock(const std::string& text, double& seconds);
// The text with control characters shown as \xNN, fit for an error message.
std::string printable(const std::string& text);
// The script text that types one key.
std::string script_key(const Key& key);

}  // namespace vorthane
