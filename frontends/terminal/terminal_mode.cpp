#include "frontends/terminal/terminal_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>

namespace vorthane::terminal_mode {

namespace {

// Alternate screen, cursor hidden, automatic wrap off, keypad application mode, bracketed
// paste (so pasted text can be told from typing), plain attributes, screen cleared; and the
// reverse.
constexpr char kEnterSequence[] =
    "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b=\x1b[?2004h\x1b[0m\x1b[H\x1b[2J";
constexpr char kLeaveSequence[] = "\x1b[?2004l\x1b[0m\x1b[?7h\x1b>\x1b[?25h\x1b[?1049l";

// Everything below is read by signal handlers: plain data and sig_atomic_t flags only.
termios g_saved{};
termios g_raw{};
int g_input = -1;
int g_output = -1;
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_open = 0;     // between enter() and leave()
volatile sig_atomic_t g_raw_now = 0;  // the terminal is in the game's modes right now
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_end_signal = 0;
volatile sig_atomic_t g_end_taken = 0;  // the game has the request and is putting its party away
std::terminate_handler g_previous_terminate = nullptr;
bool g_exit_hook = false;

constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::array<int, 3> kJobSignals = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr size_t kHandled = kEndSignals.size() + kCrashSignals.size() + kJobSignals.size();

struct Saved {
  int signal = 0;
  struct sigaction action {};
  bool installed = false;
};
std::array<Saved, kHandled> g_old{};

void restore_terminal() {
  if (!g_raw_now) return;
  g_raw_now = 0;
  write_all(g_output, kLeaveSequence, sizeof kLeaveSequence - 1);
  tcsetattr(g_input, TCSAFLUSH, &g_saved);
}

void take_terminal() {
  tcsetattr(g_input, TCSAFLUSH, &g_raw);
  write_all(g_output, kEnterSequence, sizeof kEnterSequence - 1);
  g_raw_now = 1;
}

void wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);  // a full pipe is awake
}

void set_default(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// The first request to end is handed to the game, which saves its party at its next wait
// and returns. A second one while the game saves is ignored, so the save completes; one
// before the game took the first (it is not answering) ends the program at once.
void on_end_signal(int signal) {
  const int saved_errno = errno;
  if (!g_open || (g_end_signal != 0 && !g_end_taken)) {
    restore_terminal();
    set_default(signal);
    raise(signal);  // delivered with the default action once this handler returns
  } else if (g_end_signal == 0) {
    g_end_signal = signal;
    wake();
  }
  errno = saved_errno;
}

const struct sigaction* old_action(int signal) {
  for (const Saved& saved : g_old) {
    if (saved.installed && saved.signal == signal) return &saved.action;
  }
  return nullptr;
}

// A crash gives the terminal back, then lets whatever handled the signal before (the
// default, or a sanitizer's report) have it.
void on_crash(int signal, siginfo_t* info, void*) {
  restore_terminal();
  if (const struct sigaction* old = old_action(signal)) {
    sigaction(signal, old, nullptr);
  } else {
    set_default(signal);
  }
  // A fault happens again when the instruction is retried; a sent signal must be raised.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void on_stop(int) {
  const int saved_errno = errno;
  restore_terminal();
  set_default(SIGTSTP);
  unblock(SIGTSTP);
  raise(SIGTSTP);  // stops here until continued; on_continue takes the terminal again
  // In an orphaned process group the kernel discards the stop: take the terminal back now.
  if (g_open && !g_raw_now) {
    take_terminal();
    g_continued = 1;
    wake();
  }
  struct sigaction action {};
  action.sa_handler = on_stop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  if (g_open) {
    take_terminal();
    g_continued = 1;
    wake();
  }
  errno = saved_errno;
}

void on_resize(int) {
  const int saved_errno = errno;
  g_resized = 1;
  wake();
  errno = saved_errno;
}

void on_terminate() {
  restore_terminal();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

void at_exit() {
  restore_terminal();
}

void install(size_t& slot, int signal, void (*handler)(int), bool keep_ignored) {
  Saved& saved = g_old[slot++];
  saved.signal = signal;
  sigaction(signal, nullptr, &saved.action);
  // A signal ignored by whoever started the game (nohup, a background job) stays ignored.
  if (keep_ignored && saved.action.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  saved.installed = sigaction(signal, &action, nullptr) == 0;
}

void install_crash(size_t& slot, int signal) {
  Saved& saved = g_old[slot++];
  saved.signal = signal;
  sigaction(signal, nullptr, &saved.action);
  struct sigaction action {};
  action.sa_sigaction = on_crash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  saved.installed = sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

bool write_all(int fd, const char* data, size_t length, bool give_up_when_stalled) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{fd, POLLOUT, 0};
      if (poll(&out, 1, 1000) <= 0 && give_up_when_stalled) return false;
    } else {
      return false;  // the terminal is gone: nothing more can be shown
    }
  }
  return true;
}

bool enter(int input_fd, int output_fd) {
  if (g_open) return false;
  termios saved{};
  if (tcgetattr(input_fd, &saved) != 0) return false;
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;

  g_saved = saved;
  g_raw = saved;
  // Raw input, but Ctrl+C, Ctrl+\ and Ctrl+Z still raise their signals.
  g_raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  g_raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  g_raw.c_cflag |= CS8;
  g_raw.c_cc[VMIN] = 0;
  g_raw.c_cc[VTIME] = 0;
  g_input = input_fd;
  g_output = output_fd;
  g_resized = 0;
  g_continued = 0;
  g_end_signal = 0;
  g_end_taken = 0;

  if (!g_exit_hook) {
    g_exit_hook = std::atexit(at_exit) == 0;
  }
  g_previous_terminate = std::set_terminate(on_terminate);
  size_t slot = 0;
  for (int signal : kEndSignals) install(slot, signal, on_end_signal, true);
  for (int signal : kCrashSignals) install_crash(slot, signal);
  install(slot, SIGTSTP, on_stop, true);
  install(slot, SIGCONT, on_continue, false);
  install(slot, SIGWINCH, on_resize, false);

  g_open = 1;
  if (tcsetattr(input_fd, TCSAFLUSH, &g_raw) != 0) {
    leave();
    return false;
  }
  write_all(g_output, kEnterSequence, sizeof kEnterSequence - 1);
  g_raw_now = 1;
  return true;
}

void leave() {
  if (!g_open) return;
  restore_terminal();
  g_open = 0;
  for (Saved& saved : g_old) {
    if (saved.installed) sigaction(saved.signal, &saved.action, nullptr);
    saved = Saved{};
  }
  std::set_terminate(g_previous_terminate);
  g_previous_terminate = nullptr;
  for (int& fd : g_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

bool is_open() {
  return g_open != 0;
}

int wake_fd() {
  return g_pipe[0];
}

Events take_events() {
  char bytes[64];
  while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
  }
  Events events;
  if (g_resized) {
    g_resized = 0;
    events.resized = true;
  }
  if (g_continued) {
    g_continued = 0;
    events.continued = true;
  }
  events.end_signal = g_end_signal;
  if (events.end_signal != 0) g_end_taken = 1;
  return events;
}

void end_by_signal() {
  const int signal = g_end_signal;
  if (signal == 0 || g_open) return;
  g_end_signal = 0;
  set_default(signal);
  unblock(signal);
  raise(signal);
}

}  // namespace vorthane::terminal_mode
