#include "frontends/terminal/key_decoder.h"

#include <array>

#include "console/cp437.h"

namespace vorthane {

namespace {

constexpr char kEsc = 0x1B;
constexpr Key kEscKey{27, 0};

constexpr Key extended(int scan) {
  return Key{0, scan};
}

// CSI n ~ : the editing keys and the function keys of the VT220 family (xterm, tmux,
// the Linux console), with rxvt's Home and End.
struct TildeKey {
  int number;
  Key key;
};
constexpr std::array<TildeKey, 18> kTildeKeys{{
    {1, extended(scan::kHome)},
    {2, extended(scan::kIns)},
    {3, extended(scan::kDel)},
    {4, extended(scan::kEnd)},
    {5, extended(scan::kPgUp)},
    {6, extended(scan::kPgDn)},
    {7, extended(scan::kHome)},
    {8, extended(scan::kEnd)},
    {11, extended(scan::kF1)},
    {12, extended(scan::kF1 + 1)},
    {13, extended(scan::kF1 + 2)},
    {14, extended(scan::kF1 + 3)},
    {15, extended(scan::kF1 + 4)},
    {17, extended(scan::kF1 + 5)},
    {18, extended(scan::kF1 + 6)},
    {19, extended(scan::kF1 + 7)},
    {20, extended(scan::kF1 + 8)},
    {21, extended(scan::kF1 + 9)},
}};

// CSI or SS3 followed by a letter (any parameters, such as modifiers, are ignored).
struct LetterKey {
  char final;
  Key key;
};
constexpr std::array<LetterKey, 10> kLetterKeys{{
    {'A', extended(scan::kUp)},
    {'B', extended(scan::kDown)},
    {'C', extended(scan::kRight)},
    {'D', extended(scan::kLeft)},
    {'H', extended(scan::kHome)},
    {'F', extended(scan::kEnd)},
    {'P', extended(scan::kF1)},
    {'Q', extended(scan::kF1 + 1)},
    {'R', extended(scan::kF1 + 2)},
    {'S', extended(scan::kF1 + 3)},
}};

// SS3 only: the keypad in application mode (ESC =) sends its own keys; they type what is
// printed on them, as the PC's keypad does with NumLock on.
constexpr std::array<LetterKey, 19> kKeypadKeys{{
    {'p', Key{'0', 0}}, {'q', Key{'1', 0}}, {'r', Key{'2', 0}}, {'s', Key{'3', 0}},
    {'t', Key{'4', 0}}, {'u', Key{'5', 0}}, {'v', Key{'6', 0}}, {'w', Key{'7', 0}},
    {'x', Key{'8', 0}}, {'y', Key{'9', 0}}, {'n', Key{'.', 0}}, {'M', Key{13, 0}},
    {'k', Key{'+', 0}}, {'m', Key{'-', 0}}, {'j', Key{'*', 0}}, {'o', Key{'/', 0}},
    {'l', Key{',', 0}}, {'X', Key{'=', 0}}, {'I', Key{9, 0}},
}};

// The Linux console's F1..F5: CSI [ A .. CSI [ E.
constexpr std::array<LetterKey, 5> kConsoleFunctionKeys{{
    {'A', extended(scan::kF1)},
    {'B', extended(scan::kF1 + 1)},
    {'C', extended(scan::kF1 + 2)},
    {'D', extended(scan::kF1 + 3)},
    {'E', extended(scan::kF1 + 4)},
}};

template <size_t N>
std::optional<Key> find_letter(const std::array<LetterKey, N>& table, char final) {
  for (const LetterKey& entry : table) {
    if (entry.final == final) return entry.key;
  }
  return std::nullopt;
}

bool is_parameter(unsigned char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool is_final(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}
bool is_continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The first number of a parameter text such as "3" or "1;5" (0 when there is none).
int first_parameter(std::string_view parameters) {
  int value = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 1000) return 0;
  }
  return value;
}

std::optional<Key> csi_key(std::string_view parameters, char final) {
  if (final == '~') {
    const int number = first_parameter(parameters);
    for (const TildeKey& entry : kTildeKeys) {
      if (entry.number == number) return entry.key;
    }
    return std::nullopt;
  }
  // Private sequences (CSI ? ..., CSI > ...) are reports, never keys.
  if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return std::nullopt;
  return find_letter(kLetterKeys, final);
}

std::optional<Key> ss3_key(char final) {
  if (auto key = find_letter(kLetterKeys, final)) return key;
  return find_letter(kKeypadKeys, final);
}

}  // namespace

uint8_t cp437_from_unicode(char32_t character) {
  if (character == U' ') return 32;  // code 0 also shows as a blank; a typed blank is 32
  for (int code = 1; code < 256; ++code) {
    if (cp437_to_unicode(static_cast<uint8_t>(code)) == character) {
      return static_cast<uint8_t>(code);
    }
  }
  return 0;
}

void KeyDecoder::feed(std::string_view bytes) {
  bytes_.append(bytes);
  timed_out_ = false;
}

void KeyDecoder::time_out() {
  timed_out_ = true;
}

std::optional<Key> KeyDecoder::next() {
  while (!bytes_.empty()) {
    Key key;
    size_t used = 0;
    const Result result = decode(key, used);
    if (result == Result::kIncomplete) return std::nullopt;
    bytes_.erase(0, used);
    if (result == Result::kPasteStart || result == Result::kPasteEnd) {
      in_paste_ = result == Result::kPasteStart;
      pasted_return_ = false;
      continue;
    }
    if (result != Result::kKey) continue;
    if (in_paste_) {
      // Pasted line ends are Enter, whether the text ends its lines with CR, LF or both.
      const bool after_return = pasted_return_;
      pasted_return_ = key == Key{13, 0};
      if (key == Key{10, 0}) {
        if (after_return) continue;
        key = Key{13, 0};
      }
    }
    return key;
  }
  return std::nullopt;
}

KeyDecoder::Result KeyDecoder::decode(Key& key, size_t& used) const {
  const std::string_view b = bytes_;
  const auto c = static_cast<unsigned char>(b[0]);
  used = 1;

  if (c == kEsc) {
    // An escape sequence, or the Esc key itself when nothing (or nothing that starts a
    // sequence) follows. Whatever follows a lone Esc is read afterwards as typed.
    if (b.size() == 1) {
      if (!timed_out_) return Result::kIncomplete;
      key = kEscKey;
      return Result::kKey;
    }
    const char kind = b[1];
    if (kind != '[' && kind != 'O') {
      key = kEscKey;
      return Result::kKey;
    }
    size_t i = 2;
    if (kind == '[' && b.size() > 2 && b[2] == '[') {
      if (b.size() < 4) {
        if (!timed_out_) return Result::kIncomplete;
        key = kEscKey;
        return Result::kKey;
      }
      used = 4;
      if (auto found = find_letter(kConsoleFunctionKeys, b[3])) {
        key = *found;
        return Result::kKey;
      }
      return Result::kDropped;
    }
    while (i < b.size() && is_parameter(static_cast<unsigned char>(b[i]))) ++i;
    const size_t parameters_end = i;
    while (i < b.size() && is_intermediate(static_cast<unsigned char>(b[i]))) ++i;
    if (i == b.size()) {
      if (b.size() > KeyDecoder::kMaxSequence) {
        used = b.size();
        return Result::kDropped;
      }
      if (!timed_out_) return Result::kIncomplete;
      key = kEscKey;
      return Result::kKey;
    }
    const char final = b[i];
    if (!is_final(static_cast<unsigned char>(final))) {
      // Broken off by a control code or another Esc: the Esc was a key of its own.
      key = kEscKey;
      return Result::kKey;
    }
    used = i + 1;
    const std::string_view parameters = b.substr(2, parameters_end - 2);
    const bool plain = parameters_end == i;  // no intermediate bytes
    if (plain && kind == '[' && final == '~') {
      const int number = first_parameter(parameters);
      if (number == 200) return Result::kPasteStart;
      if (number == 201) return Result::kPasteEnd;
    }
    std::optional<Key> found;
    if (plain) found = kind == '[' ? csi_key(parameters, final) : ss3_key(final);
    if (!found) return Result::kDropped;
    key = *found;
    return Result::kKey;
  }

  if (c >= 0x80) {
    // UTF-8: the character if code page 437 has it; anything malformed is dropped a byte
    // at a time so the next character is still found.
    size_t length = 0;
    char32_t value = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      value = c & 0x07;
    } else {
      return Result::kDropped;
    }
    for (size_t k = 1; k < length; ++k) {
      if (k >= b.size()) return timed_out_ ? Result::kDropped : Result::kIncomplete;
      const auto next = static_cast<unsigned char>(b[k]);
      if (!is_continuation(next)) return Result::kDropped;
      value = (value << 6) | (next & 0x3F);
    }
    used = length;
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool invalid = overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF;
    const uint8_t code = invalid ? 0 : cp437_from_unicode(value);
    if (code == 0) return Result::kDropped;
    key = Key{code, 0};
    return Result::kKey;
  }

  // Backspace arrives as DEL (127) or BS (8); the PC's Backspace is 8. Code 0 (Ctrl+Space)
  // is no character.
  if (c == 127 || c == 8) {
    key = Key{8, 0};
    return Result::kKey;
  }
  if (c == 0) return Result::kDropped;
  key = Key{c, 0};
  return Result::kKey;
}

}  // namespace vorthane
