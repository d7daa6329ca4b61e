#pragma once
// Wraps any device and writes down, one line per event and in order, what the game showed:
// each text printed with its row and column, each line-input prompt and the line typed,
// each tone, each message delay, each screen-mode change and clear. Messages that are
// erased again before the next key is read still appear here. The format is described in
// README.md ("Transcript").
#include <cstdio>
#include <memory>
#include <string>

#include "console/device.h"

namespace vorthane {

class TranscriptDevice : public Device {
 public:
  // Writes to `path`; ok() tells whether it could be opened.
  TranscriptDevice(Device& inner, const std::string& path);
  // Owning the device it wraps, writing to a file already open (see open_transcript).
  TranscriptDevice(std::unique_ptr<Device> inner, std::FILE* file);
  ~TranscriptDevice() override;
  TranscriptDevice(const TranscriptDevice&) = delete;
  TranscriptDevice& operator=(const TranscriptDevice&) = delete;

  bool ok() const { return file_ != nullptr; }

  std::optional<Key> poll_key() override { return inner_.poll_key(); }
  void wait_key() override { inner_.wait_key(); }
  void sleep(double seconds, bool wake_on_key) override { inner_.sleep(seconds, wake_on_key); }
  double time_of_day() override { return inner_.time_of_day(); }
  void tone(double hertz, double seconds) override;
  void present(const Screen& screen) override { inner_.present(screen); }
  void hold(double seconds) override { inner_.hold(seconds); }
  void discard_keys() override { inner_.discard_keys(); }
  std::optional<int> stop_request() override { return inner_.stop_request(); }
  // A line typed while input is secret is written as "(hidden)".
  void set_input_hidden(bool hidden) override;
  void set_cursor(int row, int column, bool visible) override {
    inner_.set_cursor(row, column, visible);
  }
  void transcribe(const ConsoleEvent& event) override;

 private:
  void write_line(const std::string& line);

  std::unique_ptr<Device> owned_;
  Device& inner_;
  std::FILE* file_ = nullptr;
  bool hidden_ = false;
};

// A text as a transcript writes it: in double quotes, with a double quote and a backslash
// escaped by a backslash and every byte outside 32..126 (the code page's line, block and
// accented characters) as \xHH.
std::string transcript_quote(std::string_view text);

// Opens the transcript file of --transcript (nullptr when `path` is empty). Exits with
// status 2 and a message, like a bad option, when it cannot be written: called before the
// display is taken, so nothing needs giving back.
std::FILE* open_transcript(const std::string& path);

// Wraps `device` in a transcript written to `file` (from open_transcript), or returns it
// unchanged when there is none.
std::unique_ptr<Device> with_transcript(std::unique_ptr<Device> device, std::FILE* file);

}  // namespace vorthane
