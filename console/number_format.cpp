/*
 * Turns floats into display text and checked text back into floats. The plain form reduces a value
 * to at most seven decimal digits and an exponent, then uses those two to choose between whole,
 * fractional and exponent notation. The fixed-width form instead rounds to a whole number and pads
 * it to the width its pattern gives. Parsing checks the whole text against its own grammar before
 * the C library converts it. No state is kept between calls.
 */
#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vorthane {

namespace {

// Seven significant digits of |value|, rounded half up (trailing zeros dropped), and the
// decimal exponent of the first one: value = d.ddd x 10^exponent.
void significant_digits(float value, std::string& digits, int& exponent) {
  // A float's exact decimal expansion has at most 112 significant digits, so these are
  // exact and the rounding below sees the true digits (printf would round ties to even).
  char text[160];
  std::snprintf(text, sizeof text, "%.120e", static_cast<double>(std::fabs(value)));
  std::string all;
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') all += *p;
  }
  exponent = std::atoi(p + 1);
  digits = all.substr(0, 7);
  // The value must be finite: the eighth digit exists only because a finite value prints 121 of
  // them.
  if (all[7] >= '5') {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // All seven digits were nines: 9999999 followed by a 5 becomes 1000000 with the exponent one
    // higher.
    if (i == 0) {
      digits = "1" + digits.substr(0, 6);
      ++exponent;
    } else {
      ++digits[i - 1];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Takes bare digits, so a sign must be added afterwards. A comma goes in only when another digit
// follows: 123 stays as it is, 1234567 becomes 1,234,567.
std::string with_commas(std::string digits) {
  std::string out;
  int count = 0;
  for (size_t i = digits.size(); i > 0; --i) {
    if (count == 3) {
      out.insert(out.begin(), ',');
      count = 0;
    }
    out.insert(out.begin(), digits[i - 1]);
    ++count;
  }
  return out;
}

}  // namespace

std::string format_number(float value) {
  if (value == 0 || std::isnan(value)) return " 0 ";
  std::string out = value < 0 ? "-" : " ";
  if (std::isinf(value)) return out + "1.701412E+38 ";  // the largest single there is
  std::string digits;
  int exponent = 0;
  significant_digits(value, digits, exponent);
  int count = static_cast<int>(digits.size());
  // .25 has digits 25 and exponent -1, so 2 decimals and the plain form; .01234567 needs 8 and
  // becomes 1.234567E-02.
  int decimals = count - 1 - exponent;  // digits after the decimal point
  if (exponent + 1 > 7 || decimals > 7) {
    out += digits[0];
    if (count > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
  } else if (exponent >= 0) {
    // Dropped zeros come back here: 1200 is held as 12 with exponent 3 and gets two.
    if (count <= exponent + 1) {
      out += digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
      out += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<size_t>(exponent + 1));
    }
  } else {
    out += "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out + " ";
}

std::string format_using(std::string_view format, float value) {
  size_t first = format.find('#');
  if (first == std::string_view::npos) return std::string(format);
  size_t last = first;
  while (last < format.size() && format[last] == '#') ++last;
  int width = static_cast<int>(last - first);
  bool commas = last < format.size() && format[last] == ',';
  if (commas) ++width, ++last;  // the comma in the format holds a position too

  float rounded = std::round(value);  // halves away from zero
  // Tested after rounding, so -.4 prints as 0 without a sign.
  bool negative = rounded < 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", std::fabs(static_cast<double>(rounded)));
  std::string number = commas ? with_commas(text) : text;
  if (negative) number = "-" + number;
  std::string field;
  // Sign and commas count towards the width: "#######," gives 8 positions, so 123456 fits with one
  // blank, while 1234567 needs 9 and gets the "%".
  if (static_cast<int>(number.size()) > width) {
    field = "%" + number;
  } else {
    field = std::string(static_cast<size_t>(width) - number.size(), ' ') + number;
  }
  return std::string(format.substr(0, first)) + field + std::string(format.substr(last));
}

// Blanks are not skipped, and value stays untouched when the result is false.
bool parse_number(std::string_view text, float& value) {
  size_t i = 0;
  auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool any = false;
  while (digit(i)) ++i, any = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, any = true;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." fails.
  if (!any) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (!digit(j)) return false;
    while (digit(j)) ++j;
    i = j;
  }
  if (i != text.size()) return false;
  std::string copy(text);
  for (char& c : copy) {
    // strtod knows no D exponent and would stop in front of it.
    if (c == 'D' || c == 'd') c = 'E';
  }
  double v = std::strtod(copy.c_str(), nullptr);
  // Too large a number is clamped with its sign kept, not refused.
  if (!std::isfinite(v) || std::fabs(v) > 1.7014117e38) v = v < 0 ? -1.7014117e38 : 1.7014117e38;
  value = static_cast<float>(v);
  return true;
}

}  // namespace vorthane
