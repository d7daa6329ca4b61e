#pragma once
// The one error type of the data tools: a message that names the file (and line) at fault.
#include <stdexcept>
#include <string>

namespace vorthane::tools {

class ToolError : public std::runtime_error {
 public:
  explicit ToolError(const std::string& message) : std::runtime_error(message) {}
  // "FILE:LINE: message"
  ToolError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};

}  // namespace vorthane::tools
