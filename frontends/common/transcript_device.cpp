/*
 * Writes a line for each tone and console event before passing the same call on to the wrapped
 * device, so the file keeps the order of the calls. The hidden flag set by one call decides how a
 * later typed line is written. A file handle travels from open_transcript through with_transcript
 * into the device, whose destructor closes it.
 */
#include "frontends/common/transcript_device.h"

#include <cstdlib>

namespace vorthane {

namespace {

// Six significant digits without trailing zeros: 0.5 gives "0.5", 1193.1817 gives "1193.18" and
// 1000000 gives "1e+06".
std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::string transcript_quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    // Plain char may be signed, so the range test and the shift need the unsigned value: byte 0xC4
    // is 196, its halves are 12 and 4, and it is written as \xC4.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 32 || byte > 126) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

TranscriptDevice::TranscriptDevice(Device& inner, const std::string& path)
    : inner_(inner), file_(std::fopen(path.c_str(), "w")) {
  // Line by line, so that the transcript of a session that is cut off is complete so far.
  if (file_) std::setvbuf(file_, nullptr, _IOLBF, 4096);
}

// Needs a non-null `inner`, since it is dereferenced at once. owned_ must stay declared before
// inner_: members are initialized in that order, and the reference is taken from the filled
// pointer.
TranscriptDevice::TranscriptDevice(std::unique_ptr<Device> inner, std::FILE* file)
    : owned_(std::move(inner)), inner_(*owned_), file_(file) {
  if (file_) std::setvbuf(file_, nullptr, _IOLBF, 4096);
}

TranscriptDevice::~TranscriptDevice() {
  if (file_) std::fclose(file_);
}

void TranscriptDevice::write_line(const std::string& line) {
  // Without a file the line is dropped, but the callers still forward to the wrapped device.
  if (!file_) return;
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
}

void TranscriptDevice::tone(double hertz, double seconds) {
  write_line("TONE " + number_text(hertz) + " " + number_text(seconds));
  inner_.tone(hertz, seconds);
}

void TranscriptDevice::set_input_hidden(bool hidden) {
  hidden_ = hidden;
  inner_.set_input_hidden(hidden);
}

void TranscriptDevice::transcribe(const ConsoleEvent& event) {
  const std::string at = std::to_string(event.row) + " " + std::to_string(event.column) + " ";
  switch (event.kind) {
    case ConsoleEvent::Kind::kText:
      write_line("TEXT " + at + transcript_quote(event.text));
      break;
    case ConsoleEvent::Kind::kPrompt:
      write_line("PROMPT " + at + transcript_quote(event.text));
      break;
    case ConsoleEvent::Kind::kLine:
      write_line(hidden_ ? std::string("LINE (hidden)") : "LINE " + transcript_quote(event.text));
      break;
    case ConsoleEvent::Kind::kDelay:
      write_line("DELAY " + number_text(event.steps));
      break;
    case ConsoleEvent::Kind::kTextMode:
      write_line("MODE TEXT");
      break;
    case ConsoleEvent::Kind::kGraphicsMode:
      write_line("MODE GRAPHICS");
      break;
    case ConsoleEvent::Kind::kClear:
      write_line("CLEAR");
      break;
  }
  // The event goes on unchanged, including the text of a hidden line.
  inner_.transcribe(event);
}

std::FILE* open_transcript(const std::string& path) {
  if (path.empty()) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    std::fprintf(stderr, "PROGRAM: cannot write the transcript %s\n", path.c_str());
    std::exit(2);
  }
  return file;
}

std::unique_ptr<Device> with_transcript(std::unique_ptr<Device> device, std::FILE* file) {
  if (!file) return device;
  // This function has taken over the file, so with no device to hand it to it must be closed here.
  if (!device) {
    std::fclose(file);
    return device;
  }
  return std::make_unique<TranscriptDevice>(std::move(device), file);
}

}  // namespace vorthane
