#pragma once
// The SDL2 window: the screen model shown with the real display's 4:3 shape, the keyboard,
// the tone and the clock.
#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>

#include "console/device.h"
#include "frontends/common/frontend.h"
#include "frontends/common/screen_image.h"
#include "frontends/sdl/key_input.h"
#include "frontends/sdl/tone.h"

struct _XDisplay;  // Xlib's Display
struct _XGC;       // Xlib's GC
struct _XImage;    // Xlib's XImage

namespace vorthane {

class WindowDevice final : public Device {
 public:
  explicit WindowDevice(const FrontendOptions& options);
  WindowDevice(const WindowDevice&) = delete;
  WindowDevice& operator=(const WindowDevice&) = delete;
  ~WindowDevice() override;

  // Opens the window; false (with the reason) when no real display can be had.
  bool open(std::string& error);
  // After a failed open: the window asked for (--scale) is larger than the desktop.
  bool too_large() const { return too_large_; }
  // Shows a picture file at once (the screen handed over by START).
  void show_picture_file(const std::string& name);

  std::optional<Key> poll_key() override;
  void wait_key() override;
  void discard_keys() override;
  void sleep(double seconds, bool wake_on_key) override;
  double time_of_day() override;
  void tone(double hertz, double seconds) override;
  void present(const Screen& screen) override;
  // A blinking underscore at the insertion point while a line is typed.
  void set_cursor(int row, int column, bool visible) override;
  // The window closed (status 0), or SIGINT, SIGTERM or SIGHUP (128 + the signal).
  std::optional<int> stop_request() override;

 private:
  using Clock = std::chrono::steady_clock;

  // Handles every queued event without waiting; a closed window becomes a stop request.
  void pump();
  // A signal that asked the program to end becomes a stop request.
  void note_signal();
  // Whether pump() has anything to do: events waiting, or SDL's periodic work due.
  bool pump_needed();
  // SDL's periodic turn is due (only while events are recent).
  bool periodic_pump_due() const;
  void handle(const SDL_Event& event);
  // Sleeps until an event arrives or the deadline passes (no deadline: until an event);
  // false when it timed out with no event.
  bool wait_for_event(std::optional<Clock::time_point> deadline);
  // The earliest moment the device has work of its own: a deferred frame, the audio device
  // to close, the title note to take down.
  std::optional<Clock::time_point> next_timer() const;
  void run_timers();
  // Whether there is a picture for the window: a new one, or a whole redraw.
  bool frame_due() const;
  // Puts the latest picture in the window when a display frame has passed since the last.
  void show(bool at_once = false);
  // Draws image rows [first, last), only image columns [first_column, last_column) of them,
  // and puts them in the window.
  void draw(SDL_Surface* surface, int first, int last, bool whole, int first_column = 0,
            int last_column = kWidth);
  // Puts a small part of the window's surface on the display straight away, without the
  // round trip SDL waits for after every update; false where it cannot.
  bool put_small(SDL_Surface* surface, const SDL_Rect& rect);
  // The X image of the surface's pixels and a GC to put it with (made once, false where the
  // display is not X or the pixels are not laid out as the window's).
  bool x_image_of(SDL_Surface* surface);
  // The first picture as the window's background while it is mapped (0: none), and back.
  unsigned long picture_background(SDL_Surface* surface);
  void drop_background(unsigned long pixmap);
  void toggle_fullscreen();
  // Reads the window's real size from the display (where it can).
  void measure_window();
  void take_screenshot();
  void set_note(const std::string& note);
  // The picture to show: the game's, with the cursor over it while it is lit.
  void compose();
  // The cursor's lines over the picture while it is lit; the blink's turn on and off.
  void cursor_lines();
  void blink();

  FrontendOptions options_;
  uint32_t lit_rgb_ = 0xFFFFFF;
  bool video_ = false;
  bool too_large_ = false;
  bool mapped_ = false;       // shown on the display (from the first real picture on)
  bool latest_dark_ = false;  // while hidden: the latest picture has nothing lit
  bool reveal_dark_ = false;  // the game has waited for the player: show even a dark one
  SDL_Window* window_ = nullptr;
  SDL_Surface* shadow_ = nullptr;  // 32-bit drawing surface when the window's is not

  ScreenImage picture_{};  // what the game presented last
  ScreenImage shown_{};
  ScreenImage latest_{};
  bool latest_pending_ = false;
  // When set, the only image rows in which latest_ differs from shown_ (a cursor blink),
  // and the image columns of them that differ.
  std::optional<RowSpan> only_rows_;
  RowSpan only_columns_{};
  bool redraw_all_ = true;
  PictureScaler scaler_;
  int surface_width_ = -1;
  int surface_height_ = -1;
  Clock::duration frame_interval_ = std::chrono::microseconds(16667);
  Clock::time_point next_frame_{};

  KeyTranslator translator_;
  KeyBuffer keys_;
  std::optional<int> stop_;  // the player asked for the game to end: its exit status
  ToneOutput tone_;
  // On X11 the waits sleep on the display connection itself and pump only when it has
  // something: SDL's own timed wait pumps the connection a dozen times each wake.
  ::_XDisplay* x_display_ = nullptr;
  int x_fd_ = -1;
  unsigned long x_window_ = 0;
  ::_XGC* x_gc_ = nullptr;        // for put_small
  ::_XImage* x_image_ = nullptr;  // put_small's view of the surface's pixels
  int real_width_ = 0;            // the window's size on the display; 0: as SDL says
  int real_height_ = 0;
  Clock::time_point next_pump_{};
  Clock::time_point pump_until_{};  // the periodic turn stops here, events apart
  // A wait timed out with nothing on the connection, and nothing has read it since (only a
  // cursor's cell was put): the next wait need not look at what Xlib holds.
  bool connection_quiet_ = false;
  std::optional<Clock::time_point> note_until_;
  int cursor_row_ = 0;  // 0: no cursor
  int cursor_column_ = 0;
  bool cursor_lit_ = false;
  std::optional<Clock::time_point> blink_at_;  // the next change of the blinking cursor
};

}  // namespace vorthane
