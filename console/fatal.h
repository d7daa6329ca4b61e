#pragma once
// Fatal errors: the only exception type the game throws. Each carries the platform's
// one-line message and, where there is one, the file it concerns. The program shows the
// message on the screen, writes it with the file to standard error once the display is given
// back, and exits with 1.
#include <stdexcept>
#include <string>
#include <utility>

namespace vorthane {

inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEnd = "Input past end";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kBadFileName = "Bad file name";
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kBadFileMode = "Bad file mode";
inline constexpr const char* kPermissionDenied = "Permission denied";

class FatalError : public std::runtime_error {
 public:
  // `message` is what the screen shows; `file` (as the game named it) is for the player's
  // report only.
  explicit FatalError(const std::string& message, std::string file = {})
      : std::runtime_error(message), file_(std::move(file)) {}
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

// Thrown by a device when the session ends from outside the game: the headless script is
// used up while the game waits for a key, or the player closed the window. Not an error.
class SessionEnd {
 public:
  explicit SessionEnd(int status = 0) : status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace vorthane
