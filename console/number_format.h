#pragma once
// Text forms of numbers: the plain number format (leading sign position, seven significant
// digits, exponent forms, trailing blank) and the four fixed-width formats.
#include <string>
#include <string_view>

namespace vorthane {

// " 5 ", "-3 ", " .25 ", " 1.234568E+07 ".
std::string format_number(float value);

// One of "###%", "(###)", "#######,", "########,": the number rounded to a whole number,
// right-aligned in the field; a number too wide is printed in full behind a "%".
std::string format_using(std::string_view format, float value);

// Parses a decimal number as line input and text files accept it (optional sign, digits,
// optional point and fraction, optional exponent). Returns false when the text is not one.
bool parse_number(std::string_view text, float& value);

}  // namespace vorthane
