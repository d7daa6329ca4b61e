#pragma once
// Turns the bytes a terminal sends into the keys the game sees: characters as their code
// page 437 codes, and the cursor, editing and function keys as code 0 plus the PC scan code.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/device.h"

namespace vorthane {

class KeyDecoder {
 public:
  // Longer "sequences" are garbage (or a paste gone wrong): they are dropped rather than
  // buffered without end.
  static constexpr size_t kMaxSequence = 32;

  // Adds bytes read from the terminal.
  void feed(std::string_view bytes);

  // The next complete key, or nothing when the bytes so far hold no key. Sequences that name
  // no key of the game (unknown escape sequences, characters code page 437 lacks, stray
  // bytes) are consumed and dropped.
  std::optional<Key> next();

  // True while the bytes left over are the start of an escape sequence or of a UTF-8
  // character: more bytes may complete them.
  bool incomplete() const { return !bytes_.empty(); }

  // True while the keys next() returns come from pasted text (between the bracketed-paste
  // marks the terminal sends around it).
  bool in_paste() const { return in_paste_; }

  // Called when nothing followed the incomplete start in time: a lone Esc is the Esc key
  // and whatever came after it is read as typed; a cut-off UTF-8 character is dropped.
  void time_out();

 private:
  enum class Result { kKey, kDropped, kIncomplete, kPasteStart, kPasteEnd };
  Result decode(Key& key, size_t& used) const;

  std::string bytes_;
  bool timed_out_ = false;
  bool in_paste_ = false;
  bool pasted_return_ = false;  // the pasted key just returned was a carriage return
};

// The code page 437 code of a Unicode character, or 0 when the code page has none.
uint8_t cp437_from_unicode(char32_t character);

}  // namespace vorthane
