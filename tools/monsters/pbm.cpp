/*
 * Turns the bytes of a PBM picture into a Bitmap with one byte a pixel. read_pbm loads the file
 * and hands it to parse_pbm, which checks the format, reads width and height and unpacks the
 * pixels through one Reader. The Reader's position only moves forward, so its calls must follow
 * the order of the format. A fault ends in a ToolError that starts with the path.
 */
#include "tools/monsters/pbm.h"

#include <cctype>

#include "console/record_file.h"
#include "tools/monsters/tool_error.h"

namespace vorthane::tools {

namespace {

// Two sides at this limit give 4294836225 pixels, which still fits a 32-bit size_t.
constexpr long kLargestSide = 65535;

class Reader {
 public:
  Reader(const std::vector<uint8_t>& bytes, const std::string& path) : bytes_(bytes), path_(path) {}

  void skip_space_and_comments() {
    while (pos_ < bytes_.size()) {
      if (bytes_[pos_] == '#') {
        while (pos_ < bytes_.size() && bytes_[pos_] != '\n') ++pos_;
      } else if (std::isspace(bytes_[pos_])) {
        ++pos_;
      } else {
        break;
      }
    }
  }

  // Leaves the byte after the last digit unread; the P4 branch relies on this to find its single
  // separator.
  int number() {
    skip_space_and_comments();
    long value = 0;
    size_t begin = pos_;
    while (pos_ < bytes_.size() && std::isdigit(bytes_[pos_])) {
      value = value * 10 + (bytes_[pos_++] - '0');
      // Tested after each digit, so a long run of digits is refused before value can overflow.
      if (value > kLargestSide) fail("a size in the header is larger than 65535");
    }
    if (pos_ == begin) fail("a number was expected in the header");
    return static_cast<int>(value);
  }

  bool at_end() const { return pos_ >= bytes_.size(); }
  size_t left() const { return bytes_.size() - pos_; }
  // Does not test for the end itself; callers check at_end() or left() first.
  uint8_t next() { return bytes_[pos_++]; }
  [[noreturn]] void fail(const std::string& what) const { throw ToolError(path_ + ": " + what); }

 private:
  const std::vector<uint8_t>& bytes_;
  const std::string& path_;
  size_t pos_ = 0;
};

}  // namespace

Bitmap parse_pbm(const std::vector<uint8_t>& bytes, const std::string& path) {
  Reader in(bytes, path);
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '1' && bytes[1] != '4')) {
    in.fail("not a PBM picture (P1 or P4)");
  }
  bool binary = bytes[1] == '4';
  in.next();
  in.next();
  Bitmap b;
  b.width = in.number();
  b.height = in.number();
  if (b.width < 1 || b.height < 1) in.fail("the picture has no pixels");
  const size_t pixels = static_cast<size_t>(b.width) * static_cast<size_t>(b.height);
  int row_bytes = (b.width + 7) / 8;
  // A header that promises more than the file holds is refused before the pixels are
  // allocated: every pixel takes at least one character (P1) or one bit (P4).
  if (binary ? in.left() < 1 + static_cast<size_t>(row_bytes) * static_cast<size_t>(b.height)
             : in.left() < pixels) {
    in.fail(binary ? "ends before its last pixel row" : "ends before its last pixel");
  }
  b.bits.assign(pixels, 0);
  if (binary) {
    // Exactly one white-space character separates the header from the pixel rows.
    in.next();
    for (int y = 0; y < b.height; ++y) {
      for (int c = 0; c < row_bytes; ++c) {
        if (in.at_end()) in.fail("ends before its last pixel row");
        uint8_t v = in.next();
        // With width 10 a row takes 2 bytes, and the second (c = 1) gives only columns 8 and 9,
        // highest bit first; its other six bits are padding.
        for (int i = 0; i < 8 && 8 * c + i < b.width; ++i) {
          b.bits[static_cast<size_t>(y) * b.width + 8 * c + i] = (v >> (7 - i)) & 1;
        }
      }
    }
  } else {
    for (size_t i = 0; i < b.bits.size(); ++i) {
      in.skip_space_and_comments();
      // The earlier size check also counted blanks and comments, so the pixels can still run out
      // here.
      if (in.at_end()) in.fail("ends before its last pixel");
      uint8_t v = in.next();
      if (v != '0' && v != '1') in.fail("a plain PBM pixel must be 0 or 1");
      b.bits[i] = v - '0';
    }
  }
  return b;
}

Bitmap read_pbm(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(path, bytes)) throw ToolError(path + ": cannot be read");
  return parse_pbm(bytes, path);
}

}  // namespace vorthane::tools
