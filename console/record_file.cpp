#include "console/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "console/fatal.h"
#include "console/mbf.h"

namespace vorthane {

namespace {
constexpr size_t kBlock = 128;

FolderChangeHook folder_change_hook = nullptr;

void folder_changed(const std::string& name) {
  if (folder_change_hook != nullptr) folder_change_hook(name);
}

// The platform's message for a file that cannot be opened or created.
const char* open_error(const char* otherwise) {
  if (errno == ENOSPC) return kDiskFull;
  if (errno == EACCES || errno == EPERM || errno == EROFS) return kPermissionDenied;
  return otherwise;
}
}  // namespace

bool read_file_bytes(const std::string& name, std::vector<uint8_t>& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void write_file_atomically(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string temp = name + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FatalError(open_error(kBadFileName));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
      throw FatalError(kDiskFull);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(temp.c_str());
    throw FatalError(kDiskFull);
  }
  if (std::rename(temp.c_str(), name.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw FatalError(kDiskFull);
  }
  folder_changed(name);
}

void delete_file(const std::string& name) {
  std::remove(name.c_str());
  folder_changed(name);
}

void set_folder_change_hook(FolderChangeHook hook) {
  folder_change_hook = hook;
}

void check_plain_file_name(std::string_view name) {
  bool bad = name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 32 || c == 127) bad = true;
  }
  if (bad) throw FatalError(kBadFileName);
}

RecordFile::RecordFile(std::string name, int length)
    : name_(std::move(name)), length_(length), buffer_(static_cast<size_t>(length), 0) {
  // Opening creates a missing file, empty.
  int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw FatalError(open_error(kFileNotFound));
  ::close(fd);
}

void RecordFile::read(int n) {
  std::vector<uint8_t> bytes;
  read_file_bytes(name_, bytes);
  size_t start = static_cast<size_t>(n - 1) * static_cast<size_t>(length_);
  for (size_t i = 0; i < buffer_.size(); ++i) {
    size_t at = start + i;
    buffer_[i] = at < bytes.size() ? bytes[at] : 0;
  }
}

void RecordFile::write(int n) {
  std::vector<uint8_t> bytes;
  read_file_bytes(name_, bytes);
  size_t start = static_cast<size_t>(n - 1) * static_cast<size_t>(length_);
  size_t end = start + buffer_.size();
  // The file always holds whole 128-byte blocks, zero behind the last record written.
  size_t size = std::max(bytes.size(), (end + kBlock - 1) / kBlock * kBlock);
  size = (size + kBlock - 1) / kBlock * kBlock;
  bytes.resize(size, 0);
  std::copy(buffer_.begin(), buffer_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  write_file_atomically(name_, bytes);
}

std::string RecordFile::get_text(int offset, int width) const {
  return std::string(buffer_.begin() + offset, buffer_.begin() + offset + width);
}

void RecordFile::put_text(int offset, int width, std::string_view text) {
  for (int i = 0; i < width; ++i) {
    buffer_[static_cast<size_t>(offset + i)] =
        i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(i)]) : 32;
  }
}

void RecordFile::put_byte(int offset, float value) {
  buffer_[offset] = to_byte_field(value);
}

int16_t RecordFile::get_int16(int offset) const {
  return static_cast<int16_t>(buffer_[offset] | (buffer_[offset + 1] << 8));
}

void RecordFile::put_int16(int offset, int16_t value) {
  auto u = static_cast<uint16_t>(value);
  buffer_[offset] = u & 0xFF;
  buffer_[offset + 1] = u >> 8;
}

float RecordFile::get_single(int offset) const {
  return from_mbf_single(&buffer_[offset]);
}

void RecordFile::put_single(int offset, float value) {
  auto b = mbf_single(value);
  std::copy(b.begin(), b.end(), buffer_.begin() + offset);
}

float RecordFile::get_double(int offset) const {
  return from_mbf_double(&buffer_[offset]);
}

void RecordFile::put_double(int offset, double value) {
  auto b = mbf_double(value);
  std::copy(b.begin(), b.end(), buffer_.begin() + offset);
}

}  // namespace vorthane
