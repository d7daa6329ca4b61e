#pragma once
// Hidden password entry and the password's stored form.
//
// The stored form is never the typed keys: it is the first 12 bytes of a salted, slow,
// one-way hash (Argon2id: 19 MiB, 2 passes, 1 lane) of the key codes, salted with
// a hash of the character's 12-byte name. A password typed again gives the same 12 bytes,
// so the check stays an exact comparison.
#include <string>
#include <string_view>

#include "console/console.h"

namespace vorthane {

// Takes up to 12 keys without echo; Enter ends the entry and a 13th key ends it by itself
// and is dropped. No key edits: Backspace, Esc and the rest count like any other key, and
// an extended key counts as code 0. Enter at once is the empty password, a valid one.
// Returns the stored form for the character named `name`.
std::string read_password(Console& console, std::string_view name);

// The stored form of a password typed as the key codes `codes` (at most 12) for `name`.
std::string password_hash(std::string_view codes, std::string_view name);

// Exact comparison of two stored forms, in time that does not depend on where they differ.
bool same_password(std::string_view a, std::string_view b);

}  // namespace vorthane
