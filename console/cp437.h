#pragma once
// Code page 437 shown as Unicode, for dumps and the terminal.
#include <cstdint>
#include <string>

namespace vorthane {

char32_t cp437_to_unicode(uint8_t code);
// UTF-8 text of one code page 437 character.
std::string cp437_utf8(uint8_t code);
// Appends a code point as UTF-8.
void append_utf8(std::string& out, char32_t cp);

}  // namespace vorthane
