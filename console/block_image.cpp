/*
 * Converts between raw data and the block image format, a 7-byte header followed by the data.
 * Loading reads the whole file and passes it to the parser, which checks the header before copying
 * anything out; building writes the same layout in reverse.
 */
#include "console/block_image.h"

#include "console/fatal.h"
#include "console/record_file.h"

namespace vorthane {

std::vector<uint8_t> parse_block_image(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) throw FatalError(kInputPastEnd);
  // Tested before the length, so a short file of another kind reports a bad mode and not a missing
  // end.
  if (bytes[0] != 0xFD) throw FatalError(kBadFileMode);
  if (bytes.size() < 7) throw FatalError(kInputPastEnd);
  // Low byte first: 0x40 then 0x1F gives 0x1F40, or 8000 bytes. Bytes after those n are ignored.
  size_t n = bytes[5] | (bytes[6] << 8);
  if (bytes.size() < 7 + n) throw FatalError(kInputPastEnd);
  return std::vector<uint8_t>(bytes.begin() + 7,
                              bytes.begin() + 7 + static_cast<std::ptrdiff_t>(n));
}

std::vector<uint8_t> load_block_image(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(name, bytes)) throw FatalError(kFileNotFound, name);
  try {
    return parse_block_image(bytes);
  } catch (const FatalError& e) {
    throw FatalError(e.what(), name);  // the same message, now naming the file
  }
}

std::vector<uint8_t> make_block_image(const std::vector<uint8_t>& data, uint16_t segment,
                                      uint16_t offset) {
  std::vector<uint8_t> out(7 + data.size());
  out[0] = 0xFD;
  out[1] = static_cast<uint8_t>(segment & 0xFF);
  out[2] = static_cast<uint8_t>(segment >> 8);
  out[3] = static_cast<uint8_t>(offset & 0xFF);
  out[4] = static_cast<uint8_t>(offset >> 8);
  out[5] = static_cast<uint8_t>(data.size() & 0xFF);
  out[6] = static_cast<uint8_t>((data.size() >> 8) & 0xFF);
  for (size_t i = 0; i < data.size(); ++i) out[7 + i] = data[i];
  return out;
}

}  // namespace vorthane
