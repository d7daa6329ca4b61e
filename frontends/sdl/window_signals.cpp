/*
 * Turns an ending signal into a flag plus one byte in a pipe, so that a wait on the pipe's read
 * end wakes. install() makes the pipe before hooking the signals, on_end_signal() sets the flag
 * and writes the byte, and take() drains the pipe and reports the flag. remove() works in reverse:
 * handlers first, then the pipe they write to.
 */
#include "frontends/sdl/window_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace vorthane::window_signals {

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler: plain data and sig_atomic_t flags only.
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_taken = 0;

struct Saved {
  struct sigaction action {};
  bool installed = false;
};
std::array<Saved, kEndSignals.size()> g_old{};

void on_end_signal(int signal) {
  // write() may change errno under the code that was interrupted.
  const int saved_errno = errno;
  if (g_signal == 0) {
    g_signal = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  } else if (!g_taken) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // The signal is blocked while its own handler runs, so it stays pending until the return.
    raise(signal);  // delivered with the default action once this handler returns
  }
  errno = saved_errno;
}

}  // namespace

void install() {
  // A second pass would save on_end_signal as the old handler.
  if (g_pipe[0] >= 0) return;
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  g_signal = 0;
  g_taken = 0;
  for (size_t i = 0; i < kEndSignals.size(); ++i) {
    Saved& saved = g_old[i];
    sigaction(kEndSignals[i], nullptr, &saved.action);
    // installed stays false, so remove() leaves this signal alone.
    if (saved.action.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    saved.installed = sigaction(kEndSignals[i], &action, nullptr) == 0;
  }
}

void remove() {
  for (size_t i = 0; i < kEndSignals.size(); ++i) {
    Saved& saved = g_old[i];
    if (saved.installed) sigaction(kEndSignals[i], &saved.action, nullptr);
    saved = Saved{};
  }
  for (int& fd : g_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int wake_fd() {
  return g_pipe[0];
}

int take() {
  if (g_signal == 0) return 0;
  if (g_pipe[0] >= 0) {
    char bytes[16];
    // Left unread, the byte would keep wake_fd() readable; O_NONBLOCK ends the loop once the pipe
    // is empty.
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
  }
  const int signal = g_signal;
  if (signal != 0) g_taken = 1;
  return signal;
}

}  // namespace vorthane::window_signals
