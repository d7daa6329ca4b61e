#pragma once
// Fixed-length record files in the current directory. Records count from 1; the file grows
// in 128-byte blocks, zero-filled; bytes past the end read as zero. Every write replaces the
// file atomically: a fresh temporary file created exclusively in the same folder (never
// through a link), written, synced, renamed over the old one, and the folder synced.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorthane {

class RecordFile {
 public:
  // Opens (and creates when missing) the file with record length `length`.
  RecordFile(std::string name, int length);

  int length() const { return length_; }
  const std::string& name() const { return name_; }

  // Fills the buffer with record n (n >= 1).
  void read(int n);
  // Writes the buffer as record n, growing the file in whole zero-filled 128-byte blocks.
  // Unsynced writes suit files that hold no player data.
  void write(int n, bool synced = true);
  // For a file that holds no player data and is written often (the seed): when the file
  // already holds record n in whole blocks, the record's bytes are written over it in place
  // (one write inside one disk sector: a kill or power cut leaves the old record or the new
  // one, and no new file is made each time); otherwise as write(n, false). Never through a
  // link.
  void overwrite(int n);

  // The same on a whole file's bytes held in memory.
  void read_from(const std::vector<uint8_t>& file_bytes, int n);
  void write_into(std::vector<uint8_t>& file_bytes, int n) const;

  std::vector<uint8_t>& buffer() { return buffer_; }
  const std::vector<uint8_t>& buffer() const { return buffer_; }

  // Field access at a 0-based offset in the buffer.
  std::string get_text(int offset, int width) const;
  void put_text(int offset, int width, std::string_view text);
  uint8_t get_byte(int offset) const { return buffer_[offset]; }
  void put_byte(int offset, float value);
  int16_t get_int16(int offset) const;
  void put_int16(int offset, int16_t value);
  float get_single(int offset) const;
  void put_single(int offset, float value);
  float get_double(int offset) const;
  void put_double(int offset, double value);

 private:
  std::string name_;
  int length_;
  std::vector<uint8_t> buffer_;
};

// Reads a whole file; false when it does not exist.
bool read_file_bytes(const std::string& name, std::vector<uint8_t>& bytes);
// Replaces a file atomically with the given bytes; "Disk full" when it cannot be written,
// "Permission denied" when the folder refuses it. Unsynced, a power cut may undo the write
// (never tear it).
void write_file_atomically(const std::string& name, const std::vector<uint8_t>& bytes,
                           bool synced = true);
// Removes a file and syncs its folder; a missing file is no error.
void delete_file(const std::string& name);
// Removes the temporary files a killed write of one of `names` left in the current folder.
void remove_stale_temporary_files(const std::vector<std::string>& names);
// True for a name the atomic write uses for a temporary file of `name`.
bool is_temporary_file_of(const std::string& candidate, const std::string& name);
// Refuses a name read from a data file that is not a plain name in the current directory.
void check_plain_file_name(std::string_view name);

// Called with the file's name after every completed replacement or removal of a file, before
// the game goes on. A front end whose folder must be saved elsewhere (the browser page's)
// installs one; by default there is none.
using FolderChangeHook = void (*)(const std::string& name);
void set_folder_change_hook(FolderChangeHook hook);

}  // namespace vorthane
