#pragma once
// Block images: a 7-byte header (0xFD, segment, offset, length n, 16-bit little-endian)
// followed by n data bytes. Picture files and level maps use it.
#include <cstdint>
#include <string>
#include <vector>

namespace vorthane {

// Loads the data of a block image; "File not found" for a missing file, "Bad file mode"
// for a wrong header byte and "Input past end" when fewer than n data bytes follow.
std::vector<uint8_t> load_block_image(const std::string& name);
// Checks and extracts the data from the bytes of a block image.
std::vector<uint8_t> parse_block_image(const std::vector<uint8_t>& bytes);
// The bytes of a block image holding `data` (tools write data files with it).
std::vector<uint8_t> make_block_image(const std::vector<uint8_t>& data, uint16_t segment = 0xB800,
                                      uint16_t offset = 0);

}  // namespace vorthane
