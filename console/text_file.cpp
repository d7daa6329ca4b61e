#include "console/text_file.h"

#include <string_view>

#include "console/fatal.h"
#include "console/number_format.h"
#include "console/record_file.h"

namespace vorthane {

namespace {
bool is_line_end(char c) {
  return c == '\r' || c == '\n';
}
bool is_digit(std::string_view text, size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// Length of the longest start of `text` that is a number (0 when none is): sign, digits,
// point and fraction, and an exponent only when digits follow it. One pass, so a long
// damaged field costs no more than reading it.
size_t number_prefix(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t start = i;
  while (is_digit(text, i)) ++i;
  bool any = i > start;
  if (i < text.size() && text[i] == '.') {
    start = ++i;
    while (is_digit(text, i)) ++i;
    any = any || i > start;
  }
  if (!any) return 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    start = j;
    while (is_digit(text, j)) ++j;
    if (j > start) end = j;
  }
  return end;
}
constexpr char kEndOfFile = 0x1A;  // a DOS end-of-file mark ends the text
}  // namespace

TextFile::TextFile(const std::string& name) : name_(name) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(name, bytes)) throw FatalError(kFileNotFound, name);
  data_.assign(bytes.begin(), bytes.end());
  for (size_t i = 0; i < data_.size(); ++i) {
    if (data_[i] == kEndOfFile) {
      data_.resize(i);
      break;
    }
  }
}

void TextFile::skip_separators() {
  while (!at_end() && (data_[pos_] == ' ' || is_line_end(data_[pos_]))) ++pos_;
  if (at_end()) throw FatalError(kInputPastEnd, name_);
}

std::string TextFile::read_text() {
  skip_separators();
  std::string item;
  if (data_[pos_] == '"') {
    ++pos_;
    while (!at_end() && data_[pos_] != '"' && !is_line_end(data_[pos_])) item += data_[pos_++];
    if (!at_end() && data_[pos_] == '"') ++pos_;
    // Whatever follows the closing quote up to the separator is not part of the item.
    while (!at_end() && data_[pos_] != ',' && !is_line_end(data_[pos_])) ++pos_;
  } else {
    while (!at_end() && data_[pos_] != ',' && !is_line_end(data_[pos_])) item += data_[pos_++];
    while (!item.empty() && item.back() == ' ') item.pop_back();
  }
  if (!at_end() && data_[pos_] == ',') ++pos_;
  return item;
}

float TextFile::read_number() {
  skip_separators();
  std::string text;
  while (!at_end() && data_[pos_] != ',' && data_[pos_] != ' ' && !is_line_end(data_[pos_])) {
    text += data_[pos_++];
  }
  while (!at_end() && data_[pos_] == ' ') ++pos_;
  if (!at_end() && data_[pos_] == ',') ++pos_;
  // A field that is not a number reads as the number it starts with, or 0.
  float value = 0;
  size_t length = number_prefix(text);
  if (length == 0 || !parse_number(std::string_view(text).substr(0, length), value)) return 0;
  return value;
}

}  // namespace vorthane
