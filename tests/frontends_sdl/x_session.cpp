/*
 * Drives programs on a virtual X display and reads back what they show. Xvfb brings up a server
 * and learns its display number, Child runs a program whose environment points at that display,
 * and XSession is a separate client connection that finds the program's window by process id.
 * Input goes in as faked key events and comes out as pixels fetched from the server or as damage
 * events. An XSession is usable only while ok() holds, and key_to_screen() needs an earlier
 * watch_damage(). Requests that later steps depend on end with XSync, so the server has handled
 * them before the call returns.
 */
#include "x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vorthane::xtest {

namespace {

using Clock = std::chrono::steady_clock;

// A window that goes away while it is being read must not end the test program.
int ignore_x_error(Display*, XErrorEvent*) {
  return 0;
}

void pause_briefly() {
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Runs in the forked child and never returns. The strings are copied because execvp wants writable
// char pointers ending in a null one; argv[0] is the program name itself.
[[noreturn]] void exec_or_die(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  std::string name = program;
  argv.push_back(name.data());
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execvp(program.c_str(), argv.data());
  // Reached only when execvp fails. _exit skips exit handlers and stdio flushing, which would
  // otherwise run a second time on state copied from the parent. The parent sees status 127.
  _exit(127);
}

// When the open fails, the descriptor stays as it was inherited.
void redirect(int fd, const char* path, int flags) {
  const int opened = open(path, flags, 0644);
  if (opened >= 0) {
    dup2(opened, fd);
    close(opened);
  }
}

// The whole window's pixels as the server holds them (null when the window is gone or not
// shown); `attributes` gets its size.
XImage* window_image(Display* display, unsigned long window, XWindowAttributes& attributes) {
  if (!XGetWindowAttributes(display, window, &attributes)) return nullptr;
  // Asking for the image of an unmapped window is an X error, which the installed handler
  // swallows, so the result is null. The caller owns a non-null image and must release it with
  // XDestroyImage.
  return XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                   static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
}

}  // namespace

Child::Child(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& folder, const std::vector<std::string>& environment,
             const std::string& error_file) {
  // Everything inside the branch happens in the child, so the folder and environment of the
  // calling program stay untouched. The folder is changed first, so a relative program path or
  // error file is resolved from there.
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    for (const std::string& setting : environment) {
      // Splits at the first '=' only: "A=b=c" sets A to "b=c". An existing value is replaced.
      const size_t equals = setting.find('=');
      setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    redirect(0, "/dev/null", O_RDONLY);
    if (!error_file.empty()) redirect(2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    exec_or_die(program, arguments);
  }
}

Child::~Child() {
  // Once status_ is set the process has been reaped and its number may belong to another process,
  // so it must not be signalled. Otherwise the waitpid after the kill keeps a zombie from staying
  // behind.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Polls with WNOHANG, because waitpid has no time limit of its own. The status is kept in status_,
// since a process can be reaped only once; later calls return the stored value. A limit of zero
// still checks once, which running() relies on. A program ending with exit(3) gives 3.
std::optional<int> Child::wait(std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!status_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (done < 0 || Clock::now() >= end) break;
    pause_briefly();
  }
  return status_;
}

bool Child::running() {
  return !wait(std::chrono::milliseconds(0));
}

double Child::cpu_seconds() const {
  // Nanoseconds on a CPU, summed over the process's threads.
  double total = 0;
  bool found = false;
  std::error_code error;
  // With the error code argument, a process that is already gone yields an empty range here
  // instead of an exception.
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long nanoseconds = 0;
    if (schedstat >> nanoseconds) {
      total += static_cast<double>(nanoseconds) / 1e9;
      found = true;
    }
  }
  if (found) return total;
  // Without schedstat: clock ticks from stat.
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(in, line);
  // The program name stands in parentheses and may itself hold spaces or ')', so fields are
  // counted from the last ')'. Skipping two characters, the bracket and a space, lands on field 3.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long long utime = 0;
  long long stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stoll(field);
    if (number == 15) stime = std::stoll(field);
  }
  // With 100 ticks a second, utime 200 and stime 50 give 2.5 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long Child::peak_kib() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // The number follows the six characters of the label; atol skips the blanks before it and
    // stops at the unit. Without such a line the result is 0.
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

bool Xvfb::available() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
  }
  return false;
}

Xvfb::Xvfb(const std::string& screen) {
  int fds[2];
  // An early return leaves pid_ at -1 and the display empty, so ok() is false and the destructor
  // has nothing to stop.
  if (!available() || pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    redirect(1, "/dev/null", O_WRONLY);
    redirect(2, "/dev/null", O_WRONLY);
    // The pipe's write end stays open across the exec, and its number is passed on the command
    // line so the server can report through it. With -noreset the server keeps its state when the
    // last client disconnects.
    exec_or_die("Xvfb", {"-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                         "tcp", "-noreset"});
  }
  // The parent must drop its own copy of the write end; otherwise a server that dies early would
  // never produce end of file on the pipe.
  close(fds[1]);
  // Xvfb writes the display number it chose once it is ready for clients.
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  const auto end = Clock::now() + std::chrono::seconds(15);
  // The short poll timeout lets the 15 second limit be checked again. A hang-up is let through to
  // read(), which then returns 0 and ends the loop.
  while (Clock::now() < end && poll(&ready, 1, 100) >= 0) {
    if (!(ready.revents & (POLLIN | POLLHUP))) continue;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // A server that reported nothing leaves ok() false, but pid_ is still set, so the destructor
  // stops it.
  if (!number.empty()) display_ = ":" + number;
}

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    // SIGTERM rather than SIGKILL lets the server shut down in order and remove its lock file and
    // socket.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

XSession::XSession(const std::string& display) {
  // The handler applies to the whole process, not just this connection. Xlib's default one would
  // exit the program on the first failed request.
  XSetErrorHandler(ignore_x_error);
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) return;
  int event_base, error_base, major, minor;
  // Keys cannot be sent without XTest, so a server lacking it counts as a failed connection and
  // ok() turns false.
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

XSession::~XSession() {
  if (display_ == nullptr) return;
  if (damage_ != 0) XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
}

// Looks through the direct children of the root, which fits a display with no window manager
// putting windows inside frames. The first viewable window whose _NET_WM_PID equals pid is
// returned; programs that do not set that property are not found.
std::optional<unsigned long> XSession::find_window(pid_t pid, std::chrono::milliseconds limit) {
  const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
  const auto end = Clock::now() + limit;
  do {
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<unsigned long> found;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
          continue;
        }
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data != nullptr && items == 1 && format == 32 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
          found = children[i];
        }
        if (data != nullptr) XFree(data);
      }
      if (children != nullptr) XFree(children);
    }
    if (found) return found;
    if (Clock::now() >= end) break;  // one look only, for a limit of nothing
    pause_briefly();
  } while (Clock::now() < end);
  return std::nullopt;
}

void XSession::focus(unsigned long window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  // Waits until the server has processed the focus change, so keys sent afterwards go to this
  // window.
  XSync(display_, False);
}

void XSession::key_event(unsigned int keycode, bool down) {
  // The last argument is a delay in milliseconds, and CurrentTime is 0, meaning at once. The event
  // is only queued here; callers flush or sync.
  XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
}

void XSession::type(const std::string& text) {
  const unsigned int shift = XKeysymToKeycode(display_, XK_Shift_L);
  for (const char c : text) {
    const KeySym symbol = static_cast<unsigned char>(c);  // Latin-1 keysyms are the codes
    const unsigned int keycode = XKeysymToKeycode(display_, symbol);
    if (keycode == 0) continue;
    // Shift is needed when the key's plain level gives another symbol: for 'A' the key yields 'a'
    // unshifted, so Shift goes down around it, while 'a' matches directly.
    const bool shifted = XkbKeycodeToKeysym(display_, keycode, 0, 0) != symbol;
    if (shifted) key_event(shift, true);
    key_event(keycode, true);
    key_event(keycode, false);
    if (shifted) key_event(shift, false);
    XFlush(display_);
  }
  XSync(display_, False);
}

void XSession::press(const std::string& key_name, const std::vector<std::string>& modifiers) {
  std::vector<unsigned int> held;
  for (const std::string& name : modifiers) {
    held.push_back(XKeysymToKeycode(display_, XStringToKeysym(name.c_str())));
  }
  const unsigned int keycode = XKeysymToKeycode(display_, XStringToKeysym(key_name.c_str()));
  // Modifiers go down in the given order and come up in reverse, as a hand would do it. When the
  // main key has no keycode they are still released, so none stays held for later input.
  for (unsigned int m : held) key_event(m, true);
  if (keycode != 0) {
    key_event(keycode, true);
    key_event(keycode, false);
  }
  for (auto m = held.rbegin(); m != held.rend(); ++m) key_event(*m, false);
  XSync(display_, False);
}

std::optional<Capture> XSession::capture(unsigned long window) {
  XWindowAttributes attributes;
  XImage* image = window_image(display_, window, attributes);
  if (image == nullptr) return std::nullopt;
  Capture capture;
  capture.width = attributes.width;
  capture.height = attributes.height;
  capture.pixels.resize(static_cast<size_t>(capture.width) * capture.height);
  // Scales a channel of any width to 0..255. With mask 0xF800 the shift is 11 and max is 31, so a
  // field of 31 gives 255 and one of 16 gives 16 * 255 / 31 = 131. The zero mask is handled first
  // because the shift search would not end on it.
  const auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
  };
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      capture.pixels[static_cast<size_t>(y) * capture.width + x] =
          channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
          channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return capture;
}

std::optional<bool> XSession::one_colour(unsigned long window) {
  XWindowAttributes attributes;
  XImage* image = window_image(display_, window, attributes);
  if (image == nullptr) return std::nullopt;
  // Bits outside the colour masks are padding and must not count as a difference: with mask
  // 0xFFFFFF, 0xFF336699 and 0x00336699 are the same colour.
  const unsigned long mask = image->red_mask | image->green_mask | image->blue_mask;
  const unsigned long first = XGetPixel(image, 0, 0) & mask;
  bool one = true;
  // Copying four bytes into a uint32_t gives the pixel value only if the image has this machine's
  // byte order; other layouts go through the slower XGetPixel.
  const bool host_order =
      image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  if (image->bits_per_pixel == 32 && host_order) {
    // The common case read straight from the rows.
    for (int y = 0; y < image->height && one; ++y) {
      const char* line = image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line;
      for (int x = 0; x < image->width && one; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, line + static_cast<ptrdiff_t>(x) * 4, 4);
        one = (pixel & mask) == first;
      }
    }
  } else {
    for (int y = 0; y < image->height && one; ++y) {
      for (int x = 0; x < image->width && one; ++x) one = (XGetPixel(image, x, y) & mask) == first;
    }
  }
  XDestroyImage(image);
  return one;
}

void XSession::plain_root(uint32_t rgb) {
  const Window root = DefaultRootWindow(display_);
  XColor colour{};
  // X colour channels have 16 bits. Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080
  // and 0xFF becomes 0xFFFF, full intensity.
  colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
  colour.flags = DoRed | DoGreen | DoBlue;
  XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &colour);
  XSetWindowBackground(display_, root, colour.pixel);
  // Setting the background changes nothing on screen by itself; clearing the window repaints it
  // with the new colour.
  XClearWindow(display_, root);
  XSync(display_, False);
}

void XSession::resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

void XSession::close_window(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window. It is a
  // request only: the program decides whether to close, so callers wait for its end separately.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

std::optional<Capture> XSession::settled(unsigned long window, std::chrono::milliseconds quiet,
                                         std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  std::optional<Capture> last = capture(window);
  auto same_since = Clock::now();
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::optional<Capture> now = capture(window);
    if (!now) return std::nullopt;
    // Height needs no check of its own: at equal width another height means another pixel count.
    // Width does, since a plain 2 x 3 picture and a plain 3 x 2 one hold equal pixels. Any change
    // restarts the quiet period.
    if (!last || now->pixels != last->pixels || now->width != last->width) {
      last = std::move(now);
      same_since = Clock::now();
    } else if (Clock::now() - same_since >= quiet) {
      return last;
    }
  }
  return std::nullopt;
}

void XSession::watch_damage(unsigned long window) {
  int error_base = 0;
  if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) return;
  // Extension event numbers are assigned by the server, so the notify event's type is the queried
  // base plus its offset.
  damage_event_ += XDamageNotify;
  if (damage_ != 0) XDamageDestroy(display_, damage_);
  // Raw rectangles report drawing operations as they happen, without the damage having to be
  // subtracted before further events arrive.
  damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
  XSync(display_, False);
}

void XSession::drain() {
  // The round trip first brings in events for drawing the server has already done; throwing those
  // away keeps them from being taken for the answer to the next key.
  XSync(display_, False);
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

std::optional<double> XSession::key_to_screen(const std::string& key_name, int min_height) {
  if (damage_ == 0) return std::nullopt;
  const unsigned int keycode = XKeysymToKeycode(display_, XStringToKeysym(key_name.c_str()));
  drain();
  // The clock starts before the key is queued, so the result covers the whole way from sending the
  // key to receiving the damage event here.
  const auto start = Clock::now();
  key_event(keycode, true);
  key_event(keycode, false);
  XFlush(display_);
  const auto end = start + std::chrono::seconds(1);
  while (Clock::now() < end) {
    // Xlib's own queue is emptied before polling the socket, because events it has already read no
    // longer make the socket readable. With min_height 4, a damage area 2 rows tall is passed over
    // and one of 16 rows ends the wait.
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == damage_event_ &&
          reinterpret_cast<const XDamageNotifyEvent&>(event).area.height >= min_height) {
        return std::chrono::duration<double>(Clock::now() - start).count();
      }
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, 5);
  }
  return std::nullopt;
}

std::vector<std::string> game_environment(const std::string& display) {
  const char* source = std::getenv("VORTHANE_SOURCE");
  // The settings have the NAME=value form that Child's constructor splits.
  return {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
          "LSAN_OPTIONS=suppressions=" + std::string(source ? source : ".") +
              "/tests/frontends_sdl/lsan_suppressions.txt:print_suppressions=0"};
}

}  // namespace vorthane::xtest
