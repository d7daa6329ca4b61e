#pragma once
// The tone: a square wave played through SDL audio while the game goes on. The audio device
// is opened for a tone and closed again soon after it ends, so an idle game keeps no audio
// thread awake. A machine without audio plays nothing.
#include <SDL_audio.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorthane {

inline constexpr int kToneRate = 48000;
inline constexpr int16_t kToneAmplitude = 6000;

// Signed 16-bit mono samples of a square wave, high for the first half period.
std::vector<int16_t> square_wave(double hertz, double seconds, int rate = kToneRate,
                                 int16_t amplitude = kToneAmplitude);

class ToneOutput {
 public:
  using Clock = std::chrono::steady_clock;

  ToneOutput() = default;
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;
  ~ToneOutput();

  // Queues the tone behind any still playing and returns at once.
  void play(double hertz, double seconds, Clock::time_point now);
  // Closes the device once the queue has played out; call it whenever the device wakes.
  void service(Clock::time_point now);
  // When service() next has work to do.
  std::optional<Clock::time_point> deadline() const;
  // Closes the device and SDL's audio; called before SDL shuts down (and again harmlessly
  // by the destructor).
  void shut_down();

 private:
  bool open();
  void close();

  bool failed_ = false;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  Clock::time_point close_at_{};
};

}  // namespace vorthane
