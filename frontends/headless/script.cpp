/*
 * Translates between script text and keys in both directions, through one shared table of names.
 * Parsing is a single pass from left to right that turns each plain character or brace into one
 * step and throws at the first brace it can't read. Writing a key picks a form that the parser
 * reads back.
 */
#include "frontends/headless/script.h"

#include <cstdio>
#include <map>

namespace vorthane {

namespace {

// Each key is a pair of character code and scan code: ordinary keys have scan 0, the cursor and
// function keys have code 0. The table is built on the first call.
const std::map<std::string, Key>& named_keys() {
  static const std::map<std::string, Key> keys = [] {
    std::map<std::string, Key> k = {
        {"ENTER", {13, 0}},
        {"ESC", {27, 0}},
        {"BS", {8, 0}},
        {"TAB", {9, 0}},
        {"SPACE", {32, 0}},
        {"LBRACE", {'{', 0}},
        {"UP", {0, scan::kUp}},
        {"DOWN", {0, scan::kDown}},
        {"LEFT", {0, scan::kLeft}},
        {"RIGHT", {0, scan::kRight}},
        {"HOME", {0, scan::kHome}},
        {"END", {0, scan::kEnd}},
        {"PGUP", {0, scan::kPgUp}},
        {"PGDN", {0, scan::kPgDn}},
        {"INS", {0, scan::kIns}},
        {"DEL", {0, scan::kDel}},
    };
    // Relies on consecutive scan codes for F1 to F10: F3 is kF1 + 2.
    for (int i = 1; i <= 10; ++i) k["F" + std::to_string(i)] = {0, scan::kF1 + i - 1};
    return k;
  }();
  return keys;
}

bool parse_int(const std::string& text, int low, int high, int& value) {
  // At most nine digits, so the largest value, 999999999, fits a 32-bit int and std::stoi can't
  // throw. Signs and spaces are refused too. A number out of range still overwrites `value`, so
  // use it only after true.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::stoi(text);
  return value >= low && value <= high;
}

}  // namespace

std::string printable(const std::string& text) {
  std::string out;
  // Bytes from 128 up pass through unchanged.
  for (unsigned char c : text) {
    if (c < 32 || c == 127) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool parse_clock(const std::string& text, double& seconds) {
  int h, m, s;
  // Every field needs both digits: "9:05:00" is refused, while "01:02:03" gives 3600 + 120 + 3 =
  // 3723. On failure `seconds` keeps its old value.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  if (!parse_int(text.substr(0, 2), 0, 23, h) || !parse_int(text.substr(3, 2), 0, 59, m) ||
      !parse_int(text.substr(6, 2), 0, 59, s)) {
    return false;
  }
  seconds = h * 3600 + m * 60 + s;
  return true;
}

std::vector<ScriptStep> parse_script(const std::string& text) {
  std::vector<ScriptStep> steps;
  int line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      continue;
    }
    if (c == '\r') continue;
    if (c != '{') {
      // The unsigned cast keeps bytes from 128 up positive as key codes. A '}' with no open brace
      // also lands here and is typed as itself.
      steps.push_back({ScriptStep::kKey, {static_cast<unsigned char>(c), 0}, 0, 0, {}});
      continue;
    }
    // A brace closes on its own line.
    size_t close = text.find_first_of("}\r\n", i);
    if (close == std::string::npos || text[close] != '}') {
      throw ScriptError("line " + std::to_string(line) + ": '{' without '}'");
    }
    std::string inside = text.substr(i + 1, close - i - 1);
    // The loop's own increment then steps past the brace. No line end can be skipped by this jump,
    // so the line count stays right.
    i = close;
    // Splits at the first space only, so {DUMP a b} has the argument "a b".
    std::string word = inside.substr(0, inside.find(' '));
    std::string arg = inside.size() > word.size() ? inside.substr(word.size() + 1) : "";
    auto bad = [&] {
      return ScriptError("line " + std::to_string(line) + ": bad key {" + printable(inside) + "}");
    };
    ScriptStep step;
    int n = 0;
    // The whole content is looked up, so a named key takes no argument: {UP 2} ends as a bad key.
    if (auto it = named_keys().find(inside); it != named_keys().end()) {
      step.key = it->second;
    } else if (word == "CODE" && parse_int(arg, 0, 255, n)) {
      step.key = {n, 0};
    } else if (word == "SCAN" && parse_int(arg, 1, 255, n)) {
      step.key = {0, n};
    } else if (word == "IDLE" && parse_int(arg, 0, 100000000, n)) {
      step.kind = ScriptStep::kIdle;
      step.count = n;
    } else if (inside == "CLOSE") {
      step.kind = ScriptStep::kClose;
    } else if (word == "CLOCK" && parse_clock(arg, step.time)) {
      step.kind = ScriptStep::kClock;
    } else if (word == "DUMP" && !arg.empty() && arg.find('/') == std::string::npos) {
      step.kind = ScriptStep::kDump;
      step.name = arg;
    } else {
      throw bad();
    }
    steps.push_back(step);
  }
  return steps;
}

std::string script_key(const Key& key) {
  for (const auto& [name, k] : named_keys()) {
    // A space is left out here to be typed as itself further down. A '{' must be found here as
    // {LBRACE}, because written plainly it would open a brace.
    if (k == key && name != "SPACE") return "{" + name + "}";
  }
  if (key.extended() && key.scan == 0) return "{CODE 0}";  // {SCAN 0} is no key
  if (key.extended()) return "{SCAN " + std::to_string(key.scan) + "}";
  if (key.code >= 32 && key.code < 127) return std::string(1, static_cast<char>(key.code));
  // Control codes without a name need this form: a raw line feed would be ignored by the parser,
  // so code 10 becomes {CODE 10}.
  return "{CODE " + std::to_string(key.code) + "}";
}

}  // namespace vorthane
