#pragma once
// Fills in the few C++20 library pieces that emscripten's older standard library lacks, so
// the game's code builds unchanged for the browser. Included before every source file.
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
