#pragma once
// Sequential reading of text items (names and numbers separated by commas and line ends).
#include <cstddef>
#include <string>
#include <vector>

namespace vorthane {

class TextFile {
 public:
  // Opens an existing file; "File not found" when it is missing.
  explicit TextFile(const std::string& name);
  // Reads from bytes already in memory (tests and tools).
  explicit TextFile(std::vector<char> bytes) : data_(std::move(bytes)) {}

  std::string read_text();  // "Input past end" when no item is left
  float read_number();      // a text that is not a number reads as 0

 private:
  void skip_separators();
  bool at_end() const { return pos_ >= data_.size(); }

  std::string name_;  // the file read, for the error report; empty for bytes in memory
  std::vector<char> data_;
  size_t pos_ = 0;
};

}  // namespace vorthane
