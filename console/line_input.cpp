// Line input: the prompt, an edited line with echo, and the split into items.
#include <optional>

#include "console/console.h"
#include "console/number_format.h"

namespace vorthane {

namespace {

constexpr size_t kMaxLine = 255;
constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kEscape = 27;

struct RawItem {
  std::string text;
  bool quoted = false;
};

// Splits at commas. A quoted item keeps its blanks and commas; anything but blanks between
// its closing quote and the next comma makes the line invalid.
std::optional<std::vector<RawItem>> split_items(const std::string& line) {
  std::vector<RawItem> items;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    RawItem item;
    if (i < line.size() && line[i] == '"') {
      item.quoted = true;
      ++i;
      while (i < line.size() && line[i] != '"') item.text += line[i++];
      if (i < line.size()) ++i;
      while (i < line.size() && line[i] == ' ') ++i;
      if (i < line.size() && line[i] != ',') return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ',') item.text += line[i++];
      while (!item.text.empty() && item.text.back() == ' ') item.text.pop_back();
    }
    items.push_back(item);
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return items;
}

// Shows the device's cursor at the insertion point while a line is typed, and takes it
// away however the line ends.
class CursorShown {
 public:
  explicit CursorShown(Device& device) : device_(device) {}
  ~CursorShown() { device_.set_cursor(0, 0, false); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  Device& device_;
};

}  // namespace

std::string Console::edit_line() {
  std::string line;
  CursorShown cursor(device_);
  for (;;) {
    device_.set_cursor(screen_.row(), screen_.column(), true);
    Key key = get_key();
    if (key.extended()) continue;
    if (key.code == kEnter) {
      screen_.new_line();
      return line;
    }
    if (key.code == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        screen_.back_space();
      }
      continue;
    }
    if (key.code == kEscape) {  // Esc erases the whole line
      while (!line.empty()) {
        line.pop_back();
        screen_.back_space();
      }
      continue;
    }
    if (key.code < 32) continue;
    if (line.size() >= kMaxLine) {
      beep();
      continue;
    }
    line += static_cast<char>(key.code);
    screen_.put_char(static_cast<uint8_t>(key.code));
  }
}

std::vector<InputItem> Console::read_line(std::string_view prompt,
                                          const std::vector<ItemKind>& kinds, bool prompt_only) {
  for (;;) {
    std::string shown(prompt);
    if (!prompt_only) shown += "? ";
    screen_.fit(prompt.size());  // first, so the transcript names where the prompt is printed
    transcribe_text(ConsoleEvent::Kind::kPrompt, shown);
    screen_.print(prompt);
    if (!prompt_only) screen_.print("? ");
    std::string line = edit_line();
    transcribe_event(ConsoleEvent::Kind::kLine, line);

    std::vector<InputItem> result(kinds.size());
    bool blank = line.find_first_not_of(' ') == std::string::npos;
    if (blank) return result;  // an empty line: empty texts and zeros

    auto items = split_items(line);
    bool ok = items && items->size() == kinds.size();
    for (size_t i = 0; ok && i < kinds.size(); ++i) {
      const RawItem& raw = (*items)[i];
      result[i].text = raw.text;
      if (kinds[i] == ItemKind::kNumber) {
        if (raw.quoted) {
          ok = false;
        } else if (!raw.text.empty()) {
          ok = parse_number(raw.text, result[i].number);
        }
      }
    }
    if (ok) return result;
    print("?Redo from start", true);
  }
}

std::string Console::read_text(std::string_view prompt, bool prompt_only) {
  return read_line(prompt, {ItemKind::kText}, prompt_only)[0].text;
}

float Console::read_number(std::string_view prompt, bool prompt_only) {
  return read_line(prompt, {ItemKind::kNumber}, prompt_only)[0].number;
}

}  // namespace vorthane
