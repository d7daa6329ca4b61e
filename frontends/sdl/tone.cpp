/*
 * Plays tones by queuing finished samples on an SDL audio device that is opened on demand. play()
 * sets close_at_, deadline() reports it so the caller knows when to wake, and service() closes the
 * device then if the queue is empty. A device_ of 0 means closed, and failed_ makes a failed
 * opening final, so the message appears once and later tones are dropped.
 */
#include "frontends/sdl/tone.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontends/sdl/quiet_stderr.h"

namespace vorthane {

namespace {

// Longest queue of sound kept: tones asked for faster than they play are dropped beyond it.
constexpr double kMaxQueuedSeconds = 2.0;
// Bounds the sample buffer: at 48000 Hz it holds at most 480,000 samples.
constexpr double kLongestTone = 10.0;
// How long the device stays open after the queue has played out (tones often come in runs).
constexpr auto kCloseDelay = std::chrono::seconds(2);

}  // namespace

std::vector<int16_t> square_wave(double hertz, double seconds, int rate, int16_t amplitude) {
  // Written as negated comparisons so that NaN is refused as well.
  if (!(hertz > 0) || !(seconds > 0) || rate <= 0) return {};
  seconds = std::min(seconds, kLongestTone);
  hertz = std::min(hertz, rate / 2.0);
  const auto count = static_cast<size_t>(std::lround(seconds * rate));
  const double half_period = rate / (2.0 * hertz);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    // At 1000 Hz and 48000 samples a second a half period is 24 samples: 0 to 23 are high, 24 to
    // 47 low. Working from the index keeps fractional half periods from drifting.
    const auto half = static_cast<long long>(std::floor(static_cast<double>(i) / half_period));
    samples[i] = half % 2 == 0 ? amplitude : static_cast<int16_t>(-amplitude);
  }
  return samples;
}

ToneOutput::~ToneOutput() {
  shut_down();
}

void ToneOutput::shut_down() {
  // The device must go before the subsystem it belongs to.
  close();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

bool ToneOutput::open() {
  if (device_ != 0) return true;
  if (failed_) return false;
  if (!subsystem_) {
    int status;
    {
      // The inner scope restores standard error before the message below is printed.
      QuietStderr quiet;  // the sound library lists every device it could not open
      status = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (status != 0) {
      std::fprintf(stderr, "VORTHANE: no sound (%s): the game plays silently\n", SDL_GetError());
      failed_ = true;
      return false;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kToneRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = nullptr;  // the tone is queued, not pulled
  {
    QuietStderr quiet;
    // Allowing no changes makes SDL convert to the hardware's format, so the rate and sample size
    // used in play() hold.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  if (device_ == 0) {
    std::fprintf(stderr, "VORTHANE: no sound (%s): the game plays silently\n", SDL_GetError());
    failed_ = true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  return true;
}

void ToneOutput::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void ToneOutput::play(double hertz, double seconds, Clock::time_point now) {
  const std::vector<int16_t> samples = square_wave(hertz, seconds);
  if (samples.empty() || !open()) return;
  // Two bytes a sample: 96,000 queued bytes are one second.
  const double queued = SDL_GetQueuedAudioSize(device_) / (2.0 * kToneRate);
  const double length = static_cast<double>(samples.size()) / kToneRate;
  // With 1.5 s queued, a 0.6 s tone is dropped; an empty queue accepts even a tone longer than the
  // limit.
  if (queued > 0 && queued + length > kMaxQueuedSeconds) return;
  if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * 2)) != 0) return;
  // SDL opens a device paused, so nothing sounds until this call.
  SDL_PauseAudioDevice(device_, 0);
  const auto playing = std::chrono::duration<double>(queued + length);
  close_at_ = now + std::chrono::duration_cast<Clock::duration>(playing) + kCloseDelay;
}

void ToneOutput::service(Clock::time_point now) {
  if (device_ == 0 || now < close_at_) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) {
    close_at_ = now + kCloseDelay;  // the device played slower than the clock ran
    return;
  }
  close();
}

std::optional<ToneOutput::Clock::time_point> ToneOutput::deadline() const {
  if (device_ == 0) return std::nullopt;
  return close_at_;
}

}  // namespace vorthane
