#pragma once
// The terminal's modes while the game runs (raw input, alternate screen, hidden cursor,
// keypad sending its own keys, no automatic wrap) and their restoration on every way out:
// a normal end, std::exit, std::terminate, a crash, and the signals that end or stop a
// program. Signals are turned into events the terminal device reads when it next polls or
// waits; the self-pipe wakes it from poll().
//
// One terminal at a time: the state is process-wide because signal handlers need it.
#include <cstddef>

namespace vorthane::terminal_mode {

// Takes over the terminal; false (nothing changed) when its modes cannot be read or set.
bool enter(int input_fd, int output_fd);
// Gives the terminal back as it was and removes the handlers. Safe to call twice.
void leave();
bool is_open();

// Readable when a signal arrived since the last take_events().
int wake_fd();

struct Events {
  bool resized = false;    // SIGWINCH
  bool continued = false;  // back from the background: the screen must be drawn again
  int end_signal = 0;      // SIGINT, SIGTERM, SIGHUP or SIGQUIT asked the program to end
};
// The events since the last call; end_signal stays set once it is. Once it has been
// reported the game is taken to be saving, and further end signals are ignored.
Events take_events();

// Writes all of `data`, async-signal-safe (write and poll only), waiting out EINTR and a full
// terminal. Returns false when the terminal is gone, or still full after a second when
// `give_up_when_stalled`.
bool write_all(int fd, const char* data, size_t length, bool give_up_when_stalled = true);

// After leave(): ends the program by the signal that asked it to end, if one did, so the
// shell sees how it ended. Returns when none did.
void end_by_signal();

}  // namespace vorthane::terminal_mode
