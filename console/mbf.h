#pragma once
// Microsoft Binary Format numbers as stored in the record files.
#include <array>
#include <cstdint>

namespace vorthane {

std::array<uint8_t, 4> mbf_single(float value);
float from_mbf_single(const uint8_t* bytes);
// Doubles are written from single values: bytes 0..3 zero, 4..7 the single.
std::array<uint8_t, 8> mbf_double(double value);
// Read as a double and rounded to single precision once, to nearest (ties to even).
float from_mbf_double(const uint8_t* bytes);

// A byte field: rounded to the nearest whole number, halves away from zero, clamped to 0..255.
uint8_t to_byte_field(float value);

}  // namespace vorthane
