#include "frontends/sdl/window_device.h"

#include <poll.h>
#include <strings.h>
#include <time.h>
#include <unistd.h>

#ifdef VORTHANE_X11_WAIT
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/block_image.h"
#include "console/fatal.h"
#include "frontends/common/display_choice.h"
#include "frontends/common/png_image.h"
#include "frontends/common/transcript_device.h"
#include "frontends/sdl/quiet_stderr.h"
#include "frontends/sdl/window_signals.h"

namespace vorthane {

namespace {

constexpr const char* kTitle = "VORTHANE";
constexpr auto kNoteTime = std::chrono::seconds(3);
constexpr int kLongestWaitMs = 1000 * 1000;
// Without a display connection of its own to sleep on, a wait looks for a signal at least
// this often (a close of the window wakes it at once either way).
constexpr int kSignalLookMs = 50;
// SDL's pump also does periodic work (pending focus changes, signals turned into a quit);
// a polling loop gives it a turn at least this often.
constexpr auto kPumpInterval = std::chrono::milliseconds(250);
// That work follows the display's events; this long after the last of them the periodic
// turn stops, so a wait with nothing happening (the cursor blinking) wakes for its timer only.
constexpr auto kPumpAfterEvents = std::chrono::seconds(2);
// The colour adapter blinks its cursor every 16 display frames (8 on, 8 off at 60 Hz):
// about 3.75 blinks a second. The cursor is the two bottom lines of the 8 x 8 cell.
constexpr auto kCursorHalfBlink = std::chrono::microseconds(133333);
constexpr int kCursorFirstLine = 6;

// Drivers that show a real window. Others (offscreen, dummy) only when asked for by name,
// as the tests do: SDL falls back to them silently when no display is there.
bool shows_window(const char* driver) {
  if (driver == nullptr) return false;
  if (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && strcasecmp(asked, driver) == 0;
}

uint32_t map_rgb(const SDL_PixelFormat* format, uint32_t rgb) {
  return SDL_MapRGB(format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                    static_cast<Uint8>(rgb));
}

}  // namespace

WindowDevice::WindowDevice(const FrontendOptions& options)
    : options_(options),
      scaler_(options.scaling == "nearest" ? Scaling::kNearest : Scaling::kSharp) {
  lit_rgb_ = phosphor_rgb(options.phosphor).value_or(0xFFFFFF);
}

WindowDevice::~WindowDevice() {
  window_signals::remove();
  tone_.shut_down();
#ifdef VORTHANE_X11_WAIT
  if (x_image_ != nullptr) {
    x_image_->data = nullptr;  // the surface's pixels: SDL's to free
    XDestroyImage(x_image_);
  }
  if (x_gc_ != nullptr) XFreeGC(x_display_, x_gc_);
#endif
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool WindowDevice::open(std::string& error) {
  // Draw straight into the window (no OpenGL context): a fraction of the memory and threads.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A game that waits for the player should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SIGINT, SIGTERM and SIGHUP are handled here (window_signals), all three alike.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  int status;
  {
    QuietStderr quiet;  // the display libraries warn about what SDL probes and passes over
    status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (status != 0) {
    error = SDL_GetError();
    return false;
  }
  video_ = true;
  if (!shows_window(SDL_GetCurrentVideoDriver())) {
    error = "no display";
    return false;
  }

  Size size = scaled_window_size(options_.scale);
  SDL_Rect desktop{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &desktop) != 0) desktop = {0, 0, 0, 0};
  if (options_.scale > 0 && desktop.w > 0 && desktop.h > 0 &&
      (size.width > desktop.w || size.height > desktop.h)) {
    // Like any other bad option: the player asked for a window that cannot be shown.
    too_large_ = true;
    error = "--scale " + std::to_string(options_.scale) + " needs a window of " +
            std::to_string(size.width) + " x " + std::to_string(size.height) +
            ", larger than the desktop (" + std::to_string(desktop.w) + " x " +
            std::to_string(desktop.h) + ")";
    return false;
  }
  if (options_.scale <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      size = comfortable_window_size({usable.w, usable.h});
    }
  }
  // Hidden until its first real picture: the window never shows a black frame first.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }

  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    const int hertz = std::clamp(mode.refresh_rate, 30, 240);
    frame_interval_ = std::chrono::microseconds(1000000 / hertz);
  }

  // Only keys and the window's own events wake the game; the mouse plays no part.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                      SDL_KEYUP, SDL_TEXTEDITING, SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SDL_StartTextInput();
#ifdef VORTHANE_X11_WAIT
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    x_display_ = info.info.x11.display;
    x_fd_ = XConnectionNumber(x_display_);
    x_window_ = info.info.x11.window;
  }
#endif
  window_signals::install();
  redraw_all_ = true;
  return true;
}

void WindowDevice::show_picture_file(const std::string& name) {
  try {
    const std::vector<uint8_t> data = load_block_image(name);
    render_buffer(data.data(), std::min(data.size(), static_cast<size_t>(kBufferSize)), picture_);
    compose();
    show(true);
  } catch (const FatalError&) {
    // The game loads the same file and reports the error itself.
  }
}

std::optional<int> WindowDevice::stop_request() {
  note_signal();
  return stop_;
}

void WindowDevice::note_signal() {
  if (const int signal = window_signals::take(); signal != 0 && !stop_) stop_ = 128 + signal;
}

std::optional<Key> WindowDevice::poll_key() {
  reveal_dark_ = true;
  note_signal();
  if (pump_needed()) pump();
  run_timers();
  return keys_.pop();
}

// Keys whose events have arrived are typed ahead: take them in, then drop them.
void WindowDevice::discard_keys() {
  pump();
  keys_.clear();
}

// The waits pump only after an event: SDL's own wait pumps on entry, and a wait that timed
// out has left nothing behind. One pump a pass keeps a polling loop cheap.
void WindowDevice::wait_key() {
  reveal_dark_ = true;
  connection_quiet_ = false;
  bool events = false;
  for (;;) {
    note_signal();
    if (events) pump();
    run_timers();
    if (!keys_.empty() || stop_) return;
    events = wait_for_event(next_timer());
  }
}

void WindowDevice::sleep(double seconds, bool wake_on_key) {
  if (!(seconds > 0)) seconds = 0;  // also refuses NaN
  seconds = std::min(seconds, 86400.0);
  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(seconds));
  if (wake_on_key) reveal_dark_ = true;
  connection_quiet_ = false;
  bool events = false;
  for (;;) {
    note_signal();
    if (events) pump();
    run_timers();
    if (wake_on_key && !keys_.empty()) return;
    if (stop_ || Clock::now() >= deadline) return;
    const std::optional<Clock::time_point> timer = next_timer();
    events = wait_for_event(timer ? std::min(*timer, deadline) : deadline);
  }
}

double WindowDevice::time_of_day() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void WindowDevice::tone(double hertz, double seconds) {
  if (!options_.silent) tone_.play(hertz, seconds, Clock::now());
}

void WindowDevice::present(const Screen& screen) {
  render_screen(screen, picture_);
  compose();
  show();
}

void WindowDevice::set_cursor(int row, int column, bool visible) {
  if (!visible) row = column = 0;
  row = std::clamp(row, 0, kRows);
  column = std::clamp(column, 0, kColumns);
  if (row == cursor_row_ && column == cursor_column_) return;
  cursor_row_ = row;
  cursor_column_ = column;
  // A cursor that moves is lit at once, so it is seen while typing; the blink timer is the
  // only wake while a line is waited for, and there is none without a cursor.
  cursor_lit_ = row != 0;
  if (row != 0) {
    blink_at_ = Clock::now() + kCursorHalfBlink;
  } else {
    blink_at_.reset();
  }
  // Drawn with the next picture or at the next pass, never on its own before the echo of
  // the key that moved it (that would hold the echo back a display frame).
  compose();
}

void WindowDevice::compose() {
  latest_ = picture_;
  cursor_lines();
  only_rows_.reset();
  latest_pending_ = true;
  if (!mapped_) {
    latest_dark_ = std::all_of(latest_.begin(), latest_.end(), [](uint8_t p) { return p == 0; });
  }
}

bool WindowDevice::frame_due() const {
  if (mapped_) return latest_pending_ || redraw_all_;
  // A hidden window waits for its first real picture: a dark one (the screen cleared on the
  // way to the first screen) is shown only once the game waits for the player on it.
  return latest_pending_ && (!latest_dark_ || reveal_dark_);
}

void WindowDevice::cursor_lines() {
  if (!cursor_lit_ || cursor_row_ <= 0 || cursor_column_ <= 0) return;
  for (int line = kCursorFirstLine; line < 8; ++line) {
    const size_t at = static_cast<size_t>((cursor_row_ - 1) * 8 + line) * kWidth +
                      static_cast<size_t>(cursor_column_ - 1) * 8;
    std::fill_n(latest_.begin() + static_cast<std::ptrdiff_t>(at), 8, uint8_t{1});
  }
}

void WindowDevice::blink() {
  cursor_lit_ = !cursor_lit_;
  if (cursor_row_ <= 0 || cursor_column_ <= 0) return;
  // Only the cursor's lines change: they are put back from the game's picture, lit again
  // when the cursor is, and shown without comparing the whole picture.
  const int first = (cursor_row_ - 1) * 8 + kCursorFirstLine;
  const int last = cursor_row_ * 8;
  const auto from = static_cast<std::ptrdiff_t>(first) * kWidth;
  const auto to = static_cast<std::ptrdiff_t>(last) * kWidth;
  std::copy(picture_.begin() + from, picture_.begin() + to, latest_.begin() + from);
  cursor_lines();
  if (latest_pending_ && !only_rows_) return;  // a whole new picture is waiting anyway
  const RowSpan columns{(cursor_column_ - 1) * 8, cursor_column_ * 8};
  if (only_rows_) {
    only_rows_ = RowSpan{std::min(only_rows_->first, first), std::max(only_rows_->last, last)};
    only_columns_ = RowSpan{std::min(only_columns_.first, columns.first),
                            std::max(only_columns_.last, columns.last)};
  } else {
    only_rows_ = RowSpan{first, last};
    only_columns_ = columns;
  }
  latest_pending_ = true;
}

bool WindowDevice::periodic_pump_due() const {
  return next_pump_ <= pump_until_ && Clock::now() >= next_pump_;
}

bool WindowDevice::pump_needed() {
#ifdef VORTHANE_X11_WAIT
  if (x_display_ != nullptr) {
    // XPending reads what the connection has (one non-blocking read) and counts the
    // events Xlib holds; SDL_HasEvents sees what SDL queued by itself.
    // (SDL leaves a marker event of its own in the queue, which is not counted.)
    return periodic_pump_due() || XPending(x_display_) > 0 ||
           SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) ||
           SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT);
  }
#endif
  return true;
}

void WindowDevice::pump() {
  // One pump of the display connection, then the queue as it stands.
  const Clock::time_point now = Clock::now();
  connection_quiet_ = false;
#ifdef VORTHANE_X11_WAIT
  // Anything from the display (read now, without waiting) keeps the periodic turn going.
  if (x_display_ == nullptr || !periodic_pump_due() ||
      XEventsQueued(x_display_, QueuedAfterReading) > 0) {
    pump_until_ = now + kPumpAfterEvents;
  }
#else
  pump_until_ = now + kPumpAfterEvents;
#endif
  next_pump_ = now + kPumpInterval;
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    handle(event);
  }
}

void WindowDevice::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // The window was closed: the game saves its party at this wait and ends with 0.
      if (!stop_) stop_ = 0;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      switch (translator_.key_down(key.scancode, key.sym, key.mod, event.key.repeat != 0, keys_)) {
        case WindowCommand::kToggleFullscreen:
          toggle_fullscreen();
          break;
        case WindowCommand::kScreenshot:
          take_screenshot();
          break;
        case WindowCommand::kNone:
          break;
      }
      return;
    }
    case SDL_TEXTINPUT:
      translator_.text_input(event.text.text, keys_);
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:  // also follows every RESIZED
          measure_window();
          redraw_all_ = true;
          break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          redraw_all_ = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  translator_.other_event();
}

bool WindowDevice::wait_for_event(std::optional<Clock::time_point> deadline) {
  if (x_fd_ >= 0) {
    // After a wait that timed out with nothing read since, the connection holds nothing
    // new: only the periodic turn can be due (a cursor's blink wakes for its timer alone).
    if (connection_quiet_ ? periodic_pump_due() : pump_needed()) return true;
    int timeout = -1;
    if (deadline) {
      // SDL's periodic turn rides on a timer's wake (the cursor's blink, a polling pass)
      // when that comes soon enough after it is due: no wake of its own between them.
      const bool periodic = next_pump_ <= pump_until_;
      const Clock::time_point wake = !periodic || *deadline - next_pump_ <= kPumpInterval
                                         ? *deadline
                                         : std::min(*deadline, next_pump_);
      const auto left = wake - Clock::now();
      if (left <= Clock::duration::zero()) return true;
      const double ms = std::ceil(std::chrono::duration<double, std::milli>(left).count());
      timeout = static_cast<int>(std::min<double>(ms, kLongestWaitMs));
    }
    // Readable, a signal's wake or interrupted by a signal: pump (and look at the signal).
    pollfd fds[2] = {{x_fd_, POLLIN, 0}, {window_signals::wake_fd(), POLLIN, 0}};
    const bool woke = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout) != 0;
    connection_quiet_ = !woke;
    return woke || periodic_pump_due();
  }
  SDL_Event event;
  int got = 0;
  const int longest = window_signals::wake_fd() >= 0 ? kSignalLookMs : kLongestWaitMs;
  if (!deadline && longest == kLongestWaitMs) {
    got = SDL_WaitEvent(&event);
    if (got == 0) SDL_Delay(10);  // an error rather than an event: never spin on it
  } else {
    double ms = longest;
    if (deadline) {
      const auto left = *deadline - Clock::now();
      if (left <= Clock::duration::zero()) return true;
      ms = std::min<double>(ms, std::ceil(std::chrono::duration<double, std::milli>(left).count()));
    }
    got = SDL_WaitEventTimeout(&event, static_cast<int>(ms));
  }
  if (got != 0) handle(event);
  return got != 0;
}

std::optional<WindowDevice::Clock::time_point> WindowDevice::next_timer() const {
  std::optional<Clock::time_point> next;
  const auto consider = [&next](std::optional<Clock::time_point> t) {
    if (t && (!next || *t < *next)) next = t;
  };
  if (frame_due()) consider(next_frame_);
  consider(tone_.deadline());
  consider(note_until_);
  consider(blink_at_);
  return next;
}

void WindowDevice::run_timers() {
  const Clock::time_point now = Clock::now();
  if (blink_at_ && now >= *blink_at_) {
    blink();
    // Steady steps; after a long busy spell the blink starts afresh rather than catching up.
    *blink_at_ += kCursorHalfBlink;
    if (*blink_at_ <= now) blink_at_ = now + kCursorHalfBlink;
  }
  if (frame_due()) show();
  tone_.service(now);
  if (note_until_ && now >= *note_until_) {
    note_until_.reset();
    connection_quiet_ = false;  // Xlib may read the connection on the way
    SDL_SetWindowTitle(window_, kTitle);
  }
}

void WindowDevice::show(bool at_once) {
  if (!frame_due()) return;  // nothing to show, or nothing real yet
  const Clock::time_point now = Clock::now();
  if (!at_once && now < next_frame_) return;  // at most one picture a display frame
  // The first picture is drawn into the hidden window's surface and put on show the moment
  // the window is mapped.
  if (!mapped_) redraw_all_ = true;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    // Nothing to draw into now: keep the picture for the next window event, never retry
    // in a loop.
    if (latest_pending_) shown_ = latest_;
    latest_pending_ = false;
    only_rows_.reset();
    redraw_all_ = false;
    return;
  }
  // The picture fits the part of the surface the window really shows.
  const int width = real_width_ > 0 ? std::min(surface->w, real_width_) : surface->w;
  const int height = real_height_ > 0 ? std::min(surface->h, real_height_) : surface->h;
  if (width != surface_width_ || height != surface_height_) {
    surface_width_ = width;
    surface_height_ = height;
    scaler_.place(width, height);
    redraw_all_ = true;
  }

  int first = 0;
  int last = 0;
  RowSpan columns{0, kWidth};
  if (latest_pending_ && only_rows_) {
    first = only_rows_->first;
    last = only_rows_->last;
    columns = only_columns_;
    const auto from = static_cast<std::ptrdiff_t>(first) * kWidth;
    const auto to = static_cast<std::ptrdiff_t>(last) * kWidth;
    std::copy(latest_.begin() + from, latest_.begin() + to, shown_.begin() + from);
    only_rows_.reset();
    latest_pending_ = false;
  } else if (latest_pending_) {
    // Only the image rows that changed go to the window.
    for (first = 0; first < kHeight; ++first) {
      const size_t at = static_cast<size_t>(first) * kWidth;
      if (!std::equal(latest_.begin() + at, latest_.begin() + at + kWidth, shown_.begin() + at))
        break;
    }
    for (last = kHeight; last > first; --last) {
      const size_t at = static_cast<size_t>(last - 1) * kWidth;
      if (!std::equal(latest_.begin() + at, latest_.begin() + at + kWidth, shown_.begin() + at))
        break;
    }
    shown_ = latest_;
    latest_pending_ = false;
  }
  const bool whole = redraw_all_;
  redraw_all_ = false;
  if (whole) {
    first = 0;
    last = kHeight;
  }
  if (whole) columns = {0, kWidth};
  if (first < last) {
    draw(surface, first, last, whole, columns.first, columns.last);
    next_frame_ = now + frame_interval_;
  }
}

void WindowDevice::draw(SDL_Surface* surface, int first, int last, bool whole, int first_column,
                        int last_column) {
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
      if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
      shadow_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (shadow_ == nullptr) return;
    }
    target = shadow_;
  }
  const uint32_t lit = map_rgb(target->format, lit_rgb_);
  const uint32_t dark = map_rgb(target->format, 0);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  if (whole) SDL_FillRect(target, nullptr, dark);  // the letterbox bars
  scaler_.draw(shown_, first, last, static_cast<uint32_t*>(target->pixels), target->pitch / 4, lit,
               dark, first_column, last_column);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  const RowSpan rows = scaler_.window_rows(first, last);
  SDL_Rect rect{0, rows.first, surface->w, rows.last - rows.first};
  if (first_column > 0 || last_column < kWidth) {
    const RowSpan across = scaler_.window_columns(first_column, last_column);
    rect.x = across.first;
    rect.w = across.last - across.first;
  }
  if (whole) rect = {0, 0, surface->w, surface->h};
  if (rect.w <= 0 || rect.h <= 0) return;
  if (target != surface) SDL_BlitSurface(shadow_, &rect, surface, &rect);
  // A cursor's blink is a few hundred pixels: put at once, without waiting on the display.
  constexpr int kSmall = 64 * 64;
  if (mapped_ && rect.w * rect.h <= kSmall && put_small(surface, rect)) return;
  connection_quiet_ = false;  // SDL waits for the display's reply, reading the connection
  const bool first_frame = !mapped_;
  if (first_frame) {
    // The window appears with its first picture as its background: the display paints it
    // the moment the window is mapped, so no empty frame shows before SDL's copy arrives.
    const unsigned long background = picture_background(surface);
    SDL_ShowWindow(window_);
    mapped_ = true;
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    drop_background(background);
    // A window manager may have given the window another size as it was mapped.
    measure_window();
    return;
  }
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

unsigned long WindowDevice::picture_background(SDL_Surface* surface) {
#ifdef VORTHANE_X11_WAIT
  if (!x_image_of(surface)) return 0;
  const Pixmap pixmap =
      XCreatePixmap(x_display_, x_window_, static_cast<unsigned>(surface->w),
                    static_cast<unsigned>(surface->h), static_cast<unsigned>(x_image_->depth));
  if (pixmap == 0) return 0;
  XPutImage(x_display_, pixmap, x_gc_, x_image_, 0, 0, 0, 0, static_cast<unsigned>(surface->w),
            static_cast<unsigned>(surface->h));
  XSetWindowBackgroundPixmap(x_display_, x_window_, pixmap);
  return pixmap;
#else
  (void)surface;
  return 0;
#endif
}

void WindowDevice::drop_background(unsigned long pixmap) {
#ifdef VORTHANE_X11_WAIT
  if (pixmap == 0) return;
  // Later exposures are redrawn from the game's picture; nothing is painted before that.
  XSetWindowBackgroundPixmap(x_display_, x_window_, None);
  XFreePixmap(x_display_, pixmap);
  XFlush(x_display_);
#else
  (void)pixmap;
#endif
}

bool WindowDevice::x_image_of(SDL_Surface* surface) {
#ifdef VORTHANE_X11_WAIT
  if (x_display_ == nullptr || surface->format->BytesPerPixel != 4) return false;
  if (x_image_ != nullptr &&
      (x_image_->data != static_cast<char*>(surface->pixels) || x_image_->width != surface->w ||
       x_image_->height != surface->h || x_image_->bytes_per_line != surface->pitch)) {
    x_image_->data = nullptr;  // the surface's pixels: SDL's to free
    XDestroyImage(x_image_);
    x_image_ = nullptr;
  }
  if (x_image_ == nullptr) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x_display_, x_window_, &attributes) ||
        (attributes.depth != 24 && attributes.depth != 32)) {
      return false;
    }
    x_image_ = XCreateImage(x_display_, attributes.visual, static_cast<unsigned>(attributes.depth),
                            ZPixmap, 0, static_cast<char*>(surface->pixels),
                            static_cast<unsigned>(surface->w), static_cast<unsigned>(surface->h),
                            32, surface->pitch);
    if (x_image_ == nullptr) return false;
    // The pixels are SDL's, laid out as the visual's: the window's own framebuffer format.
    if (x_image_->bits_per_pixel != 32 || x_image_->red_mask != surface->format->Rmask ||
        x_image_->green_mask != surface->format->Gmask ||
        x_image_->blue_mask != surface->format->Bmask) {
      x_image_->data = nullptr;
      XDestroyImage(x_image_);
      x_image_ = nullptr;
      return false;
    }
  }
  if (x_gc_ == nullptr) x_gc_ = XCreateGC(x_display_, x_window_, 0, nullptr);
  return x_gc_ != nullptr;
#else
  (void)surface;
  return false;
#endif
}

bool WindowDevice::put_small(SDL_Surface* surface, const SDL_Rect& rect) {
#ifdef VORTHANE_X11_WAIT
  if (!x_image_of(surface)) return false;
  XPutImage(x_display_, x_window_, x_gc_, x_image_, rect.x, rect.y, rect.x, rect.y,
            static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  // Sent at once, with no reply to wait for. Xlib reads what the connection has on the way;
  // an event among it is left for the next wait to find.
  XFlush(x_display_);
  if (XEventsQueued(x_display_, QueuedAlready) > 0) connection_quiet_ = false;
  return true;
#else
  (void)surface;
  (void)rect;
  return false;
#endif
}

void WindowDevice::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_all_ = true;
  // Without a window manager nothing makes the window fullscreen, though SDL takes it to be:
  // the picture follows the window's real size.
  measure_window();
}

void WindowDevice::measure_window() {
  real_width_ = real_height_ = 0;
  connection_quiet_ = false;
#ifdef VORTHANE_X11_WAIT
  if (x_display_ != nullptr && x_window_ != 0) {
    XSync(x_display_, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x_display_, x_window_, &attributes)) {
      real_width_ = attributes.width;
      real_height_ = attributes.height;
    }
  }
#endif
}

void WindowDevice::take_screenshot() {
  show(true);
  for (int number = 1; number <= 9999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "VORTHANE-%04d.png", number);
    if (access(name, F_OK) == 0) continue;
    try {
      write_image_png(name, picture_, lit_rgb_);  // the game's screen, without the cursor
      set_note(std::string("saved ") + name);
    } catch (const FatalError& error) {
      set_note(std::string("screenshot not saved: ") + error.what());
    }
    return;
  }
  set_note("screenshot not saved: 9999 screenshots already");
}

void WindowDevice::set_note(const std::string& note) {
  // The note goes in the title bar: the game's own screen never changes for it.
  connection_quiet_ = false;
  SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + note).c_str());
  note_until_ = Clock::now() + kNoteTime;
}

std::unique_ptr<Device> make_window_device(const FrontendOptions& options) {
  auto device = std::make_unique<WindowDevice>(options);
  std::string error;
  if (!device->open(error)) {
    if (device->too_large()) {
      device.reset();
      std::fprintf(stderr, "PROGRAM: %s\n", error.c_str());
      std::exit(2);
    }
    const std::string display = named_display();
    say_playing_in_terminal(display.empty()
                                ? std::string(kNoDisplayNamed)
                                : "the display " + display + " cannot be reached (" + error + ")");
    return nullptr;
  }
  // A transcript that cannot be written stops the program before the window is shown.
  std::FILE* transcript = open_transcript(options.transcript_file);
  if (!options.handover.empty()) device->show_picture_file(options.handover);
  return with_transcript(std::move(device), transcript);
}

}  // namespace vorthane
