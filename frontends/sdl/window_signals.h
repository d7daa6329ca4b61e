#pragma once
// The signals that ask the windowed game to end (SIGINT, SIGTERM, SIGHUP) turned into a
// stop request, as closing the window is: the handler only records the signal and wakes
// the window's wait through a pipe; the game saves its party at that wait and ends.
// SDL's own handlers (which would turn two of them into a quit event) are not used.
//
// One window at a time: the state is process-wide because signal handlers need it.

namespace vorthane::window_signals {

// Installs the handlers; a signal ignored by whoever started the game (nohup) stays ignored.
void install();
// Puts the handlers back as they were before install(). Safe to call twice.
void remove();

// Readable once a signal has arrived (-1 when not installed).
int wake_fd();
// The first signal that asked to end, 0 when none has (a flag read: cheap enough for every
// pass of a wait). The game now has it: a second
// signal while it saves its party is ignored. One that comes before the game took the first
// (the game is not answering) ends the program at once.
int take();

}  // namespace vorthane::window_signals
