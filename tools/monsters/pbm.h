#pragma once
// 1-bit pictures in the netpbm PBM format, plain (P1) or binary (P4). A set bit (PBM's
// black) is a lit pixel of the game's pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace vorthane::tools {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;  // one byte a pixel, 0 or 1, row by row from the top
  int at(int x, int y) const { return bits[static_cast<size_t>(y) * width + x]; }
};

// Reads a PBM file; a ToolError naming the file when it is missing or not a valid PBM.
Bitmap read_pbm(const std::string& path);
// Parses the bytes of a PBM file (`path` only names it in messages).
Bitmap parse_pbm(const std::vector<uint8_t>& bytes, const std::string& path);

}  // namespace vorthane::tools
