#include "console/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "console/fatal.h"
#include "console/mbf.h"

namespace vorthane {

namespace {
constexpr size_t kBlock = 128;
constexpr const char* kTemporaryMark = ".tmp";
constexpr size_t kTemporarySuffix = 6;  // characters after the mark, from kSuffixAlphabet
constexpr const char kSuffixAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

FolderChangeHook folder_change_hook = nullptr;

void folder_changed(const std::string& name) {
  if (folder_change_hook != nullptr) folder_change_hook(name);
}

// The platform's message for a file that cannot be opened or created.
const char* open_error(const char* otherwise) {
  if (errno == ENOSPC || errno == EDQUOT) return kDiskFull;
  if (errno == EACCES || errno == EPERM || errno == EROFS) return kPermissionDenied;
  return otherwise;
}

// Test hooks, read once: VORTHANE_FAIL_AT_WRITE=N kills the process at the Nth write
// point (a rename or a removal about to happen or just done), and
// VORTHANE_DISK_FULL_AT_WRITE=N makes the Nth file written in the game folder and every
// later one there find the disk full (screen dumps go elsewhere). Reliability tests use them
// to stop the game at every step of a file change.
struct WriteHooks {
  long kill_at = 0;
  long full_at = 0;
  long points = 0;
  long writes = 0;
};

long env_number(const char* name) {
  const char* text = std::getenv(name);
  return text == nullptr ? 0 : std::strtol(text, nullptr, 10);
}

WriteHooks& hooks() {
  static WriteHooks h{env_number("VORTHANE_FAIL_AT_WRITE"),
                      env_number("VORTHANE_DISK_FULL_AT_WRITE")};
  return h;
}

void write_point() {
  WriteHooks& h = hooks();
  if (h.kill_at > 0 && ++h.points == h.kill_at) std::raise(SIGKILL);
}

bool disk_full_by_hook(const std::string& name) {
  WriteHooks& h = hooks();
  if (h.full_at <= 0 || name.find('/') != std::string::npos) return false;
  return ++h.writes >= h.full_at;
}

std::string folder_of(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// A rename or removal lasts through a power cut only once the folder itself is synced.
// Some file systems cannot sync a folder; the change stands there as well as it can.
void sync_folder(const std::string& name) {
  int fd = ::open(folder_of(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Creates a temporary file beside `name` with a fresh name, exclusively and never through a
// link, so nothing already there (a file, a link planted by someone else) is touched.
int create_temporary(const std::string& name, std::string& temp) {
  static std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = name + kTemporaryMark;
    for (size_t i = 0; i < kTemporarySuffix; ++i) {
      temp += kSuffixAlphabet[device() % (sizeof kSuffixAlphabet - 1)];
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool write_all(int fd, const std::string& name, const std::vector<uint8_t>& bytes) {
  if (disk_full_by_hook(name)) {
    errno = ENOSPC;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

bool read_file_bytes(const std::string& name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // Non-blocking, so that a pipe put where a file should be cannot hang the open.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    throw FatalError(open_error(kFileNotFound), name);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw FatalError(kFileNotFound, name);  // a folder, pipe or device is no file to read
  }
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw FatalError(kFileNotFound, name);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
}

void write_file_atomically(const std::string& name, const std::vector<uint8_t>& bytes,
                           bool synced) {
  std::string temp;
  int fd = create_temporary(name, temp);
  if (fd < 0) throw FatalError(open_error(kBadFileName), name);
  bool ok = write_all(fd, name, bytes) && (!synced || ::fsync(fd) == 0);
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    throw FatalError(kDiskFull, name);
  }
  write_point();
  if (std::rename(temp.c_str(), name.c_str()) != 0) {
    const char* message = open_error(kDiskFull);
    ::unlink(temp.c_str());
    throw FatalError(message, name);
  }
  write_point();
  if (synced) sync_folder(name);
  folder_changed(name);
}

void delete_file(const std::string& name) {
  if (::unlink(name.c_str()) != 0) return;
  write_point();
  sync_folder(name);
  folder_changed(name);
}

void set_folder_change_hook(FolderChangeHook hook) {
  folder_change_hook = hook;
}

bool is_temporary_file_of(const std::string& candidate, const std::string& name) {
  std::string start = name + kTemporaryMark;
  if (candidate.size() != start.size() + kTemporarySuffix) return false;
  if (candidate.compare(0, start.size(), start) != 0) return false;
  for (size_t i = start.size(); i < candidate.size(); ++i) {
    char c = candidate[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

void remove_stale_temporary_files(const std::vector<std::string>& names) {
  DIR* folder = ::opendir(".");
  if (folder == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(folder)) {
    std::string candidate = entry->d_name;
    for (const std::string& name : names) {
      // The name the earlier fixed-name write used counts too.
      if (candidate == name + kTemporaryMark || is_temporary_file_of(candidate, name)) {
        stale.push_back(candidate);
      }
    }
  }
  ::closedir(folder);
  for (const std::string& candidate : stale) ::unlink(candidate.c_str());
}

void check_plain_file_name(std::string_view name) {
  bool bad = name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 32 || c == 127) bad = true;
  }
  if (bad) throw FatalError(kBadFileName, std::string(name));
}

RecordFile::RecordFile(std::string name, int length)
    : name_(std::move(name)), length_(length), buffer_(static_cast<size_t>(length), 0) {
  // Opening creates a missing file, empty.
  int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw FatalError(open_error(kFileNotFound), name_);
  ::close(fd);
}

void RecordFile::read(int n) {
  std::vector<uint8_t> bytes;
  read_file_bytes(name_, bytes);
  read_from(bytes, n);
}

void RecordFile::read_from(const std::vector<uint8_t>& bytes, int n) {
  size_t start = static_cast<size_t>(n - 1) * static_cast<size_t>(length_);
  for (size_t i = 0; i < buffer_.size(); ++i) {
    size_t at = start + i;
    buffer_[i] = at < bytes.size() ? bytes[at] : 0;
  }
}

void RecordFile::write(int n, bool synced) {
  std::vector<uint8_t> bytes;
  read_file_bytes(name_, bytes);
  write_into(bytes, n);
  write_file_atomically(name_, bytes, synced);
}

void RecordFile::overwrite(int n) {
  constexpr size_t kSector = 512;
  const size_t start = static_cast<size_t>(n - 1) * static_cast<size_t>(length_);
  const size_t end = start + buffer_.size();
  if (!buffer_.empty() && start / kSector == (end - 1) / kSector) {
    int fd = ::open(name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      struct stat info {};
      // A file of one link only (the replacement never writes through a link), in whole
      // blocks, already as long as the record needs: the write changes nothing else.
      bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                static_cast<size_t>(info.st_size) >= end &&
                static_cast<size_t>(info.st_size) % kBlock == 0;
      if (ok && disk_full_by_hook(name_)) {
        ::close(fd);
        throw FatalError(kDiskFull, name_);
      }
      ok = ok && ::pwrite(fd, buffer_.data(), buffer_.size(), static_cast<off_t>(start)) ==
                     static_cast<ssize_t>(buffer_.size());
      ::close(fd);
      if (ok) {
        folder_changed(name_);
        return;
      }
    }
  }
  write(n, false);
}

void RecordFile::write_into(std::vector<uint8_t>& bytes, int n) const {
  size_t start = static_cast<size_t>(n - 1) * static_cast<size_t>(length_);
  size_t end = start + buffer_.size();
  // The file always holds whole 128-byte blocks, zero behind the last record written.
  size_t size = std::max(bytes.size(), (end + kBlock - 1) / kBlock * kBlock);
  size = (size + kBlock - 1) / kBlock * kBlock;
  bytes.resize(size, 0);
  std::copy(buffer_.begin(), buffer_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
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
