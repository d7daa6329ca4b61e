// title_compiler SOURCE OUTPUT: draws the title picture described by SOURCE (a list of
// drawing commands, data/title/title.txt) and writes it as the picture file OUTPUT
// (PICTURE.EXE): the 0xFD header and the 16384 bytes of the graphics buffer.
//
// Commands, one a line, coordinates in pixels of the 640 x 200 screen, "#" starts a comment:
//   line X1 Y1 X2 Y2            a line, both ends included
//   box X1 Y1 X2 Y2             a rectangle's outline
//   fill X1 Y1 X2 Y2 [COLOUR]   a filled rectangle, colour 1 (lit) unless 0 is given
//   polygon X Y X Y X Y ...     a filled polygon (at least three corners)
//   frames CX CY W H STEP N     N rectangles receding towards (CX, CY), the k-th (from 0)
//                               W / (1 + STEP k) wide on either side and H / (1 + STEP k)
//                               high, their corners joined: a corridor seen down its length
//   glyph C                     starts the letter C, drawn in a box 100 units high; the
//     contour U V U V ...       lines up to "end" give its outlines (holes by the even-odd
//   end                         rule), U across and V down, in units
//   text X Y HEIGHT STRETCH GAP [shadow DX DY] WORDS
//                               writes WORDS with the glyphs: top left corner at (X, Y),
//                               HEIGHT pixel rows high, a unit STRETCH times as wide as high
//                               (2.4 looks square on the screen), GAP pixels between letters,
//                               a blank as wide as a letter of 60 units; with a shadow, the
//                               letters' outline is drawn again DX, DY pixels away behind them
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "console/screen.h"

using namespace vorthane;

namespace {

struct Failure {
  std::string message;
};

struct Point {
  double x = 0;
  double y = 0;
};
using Contour = std::vector<Point>;

struct Glyph {
  double width = 0;
  std::vector<Contour> contours;
};

class Canvas {
 public:
  Canvas() { screen_.select(ScreenMode::kGraphics); }
  Screen& screen() { return screen_; }

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

  // Even-odd fill of the contours, sampled at pixel centres.
  void fill_contours(const std::vector<Contour>& contours, std::vector<uint8_t>* mask = nullptr) {
    for (int y = 0; y < kHeight; ++y) {
      double cy = y + 0.5;
      std::vector<double> xs;
      for (const Contour& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
          Point a = c[i], b = c[(i + 1) % c.size()];
          if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) {
            xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
          }
        }
      }
      // Crossings far off the picture (or not numbers at all, from absurd sizes) are held
      // just outside it, so that turning them into pixel columns stays defined.
      for (double& x : xs) {
        if (!(x > -1)) x = -1;
        if (!(x < kWidth + 1)) x = kWidth + 1;
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 < xs[i + 1]; ++x) {
          if (!inside(x, y)) continue;
          if (mask) {
            (*mask)[static_cast<size_t>(y) * kWidth + x] = 1;
          } else {
            screen_.set_pixel(x, y, 1);
          }
        }
      }
    }
  }

 private:
  Screen screen_;
};

class TitleSource {
 public:
  TitleSource(std::string path, Canvas& canvas) : path_(std::move(path)), canvas_(canvas) {}

  void run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      ++line_;
      std::string content = raw.substr(0, raw.find('#'));
      std::istringstream words(content);
      std::string command;
      if (!(words >> command)) continue;
      if (glyph_) {
        glyph_line(command, words);
      } else {
        drawing(command, words);
      }
    }
    if (glyph_) fail("the glyph " + std::string(1, glyph_char_) + " has no \"end\"");
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw Failure{path_ + ":" + std::to_string(line_) + ": " + what};
  }

  std::vector<double> numbers(std::istringstream& words, size_t least, size_t most) const {
    std::vector<double> out;
    std::string w;
    while (out.size() < most && words >> w) {
      char* end = nullptr;
      double v = std::strtod(w.c_str(), &end);
      if (end == w.c_str() || *end != '\0' || !std::isfinite(v))
        fail("\"" + w + "\" is not a number");
      out.push_back(v);
    }
    if (out.size() < least) fail("too few numbers");
    return out;
  }

  void expect_end(std::istringstream& words) const {
    std::string rest;
    if (words >> rest) fail("unexpected \"" + rest + "\"");
  }

  // A number as the source may have written it (640, 1e+300), for messages.
  static std::string shown(double v) {
    if (std::isnan(v)) return "nan";
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }

  int pixel_x(double v) const {
    if (!(v >= 0 && v <= kWidth - 1)) fail("x " + shown(v) + " is outside 0 to 639");
    return static_cast<int>(std::lround(v));
  }
  int pixel_y(double v) const {
    if (!(v >= 0 && v <= kHeight - 1)) fail("y " + shown(v) + " is outside 0 to 199");
    return static_cast<int>(std::lround(v));
  }

  void drawing(const std::string& command, std::istringstream& words) {
    Screen& s = canvas_.screen();
    if (command == "line" || command == "box") {
      auto n = numbers(words, 4, 4);
      expect_end(words);
      int x1 = pixel_x(n[0]), y1 = pixel_y(n[1]), x2 = pixel_x(n[2]), y2 = pixel_y(n[3]);
      if (command == "line") {
        s.line(x1, y1, x2, y2, 1);
      } else {
        s.rectangle(x1, y1, x2, y2, 1);
      }
    } else if (command == "fill") {
      auto n = numbers(words, 4, 5);
      expect_end(words);
      if (n.size() == 5 && n[4] != 0 && n[4] != 1) fail("the colour must be 0 or 1");
      int colour = n.size() == 5 ? static_cast<int>(n[4]) : 1;
      s.fill(pixel_x(n[0]), pixel_y(n[1]), pixel_x(n[2]), pixel_y(n[3]), colour);
    } else if (command == "polygon") {
      auto n = numbers(words, 6, 1000);
      if (n.size() % 2) fail("a polygon needs pairs of numbers");
      Contour c;
      for (size_t i = 0; i < n.size(); i += 2)
        c.push_back({double(pixel_x(n[i])), double(pixel_y(n[i + 1]))});
      canvas_.fill_contours({c});
    } else if (command == "frames") {
      auto n = numbers(words, 6, 6);
      expect_end(words);
      if (!(n[5] >= 1 && n[5] <= 50)) fail("the number of frames must be 1 to 50");
      frames(n[0], n[1], n[2], n[3], n[4], static_cast<int>(n[5]));
    } else if (command == "glyph") {
      std::string c;
      if (!(words >> c) || c.size() != 1) fail("glyph needs one character");
      expect_end(words);
      glyph_ = true;
      glyph_char_ = c[0];
      current_ = Glyph{};
    } else if (command == "text") {
      text(words);
    } else {
      fail("unknown command \"" + command + "\"");
    }
  }

  void glyph_line(const std::string& command, std::istringstream& words) {
    if (command == "end") {
      expect_end(words);
      if (current_.contours.empty()) fail("the glyph has no contour");
      glyphs_[glyph_char_] = current_;
      glyph_ = false;
    } else if (command == "contour") {
      auto n = numbers(words, 6, 1000);
      if (n.size() % 2) fail("a contour needs pairs of numbers");
      Contour c;
      for (size_t i = 0; i < n.size(); i += 2) {
        c.push_back({n[i], n[i + 1]});
        current_.width = std::max(current_.width, n[i]);
      }
      current_.contours.push_back(c);
    } else {
      fail("inside a glyph only \"contour\" and \"end\" may follow");
    }
  }

  void frames(double cx, double cy, double w, double h, double step, int count) {
    if (count < 1 || count > 50) fail("the number of frames must be 1 to 50");
    Screen& s = canvas_.screen();
    int px[2] = {0, 0}, py[2] = {0, 0};
    for (int k = 0; k < count; ++k) {
      double f = 1 / (1 + step * k);
      int x1 = pixel_x(cx - w * f), x2 = pixel_x(cx + w * f);
      int y1 = pixel_y(cy - h * f), y2 = pixel_y(cy + h * f);
      s.rectangle(x1, y1, x2, y2, 1);
      if (k > 0) {
        s.line(px[0], py[0], x1, y1, 1);
        s.line(px[1], py[0], x2, y1, 1);
        s.line(px[0], py[1], x1, y2, 1);
        s.line(px[1], py[1], x2, y2, 1);
      }
      px[0] = x1, px[1] = x2, py[0] = y1, py[1] = y2;
    }
  }

  void text(std::istringstream& words) {
    auto n = numbers(words, 5, 5);
    double x = n[0], y = n[1], height = n[2], stretch = n[3], gap = n[4];
    double dx = 0, dy = 0;
    bool shadow = false;
    std::string rest;
    std::getline(words, rest);
    size_t b = rest.find_first_not_of(' ');
    rest = b == std::string::npos ? "" : rest.substr(b);
    if (rest.rfind("shadow ", 0) == 0) {
      std::istringstream s(rest.substr(7));
      auto d = numbers(s, 2, 2);
      dx = d[0], dy = d[1];
      if (std::abs(dx) > kWidth || std::abs(dy) > kHeight) fail("the shadow lies off the picture");
      shadow = true;
      std::getline(s, rest);
      b = rest.find_first_not_of(' ');
      rest = b == std::string::npos ? "" : rest.substr(b);
    }
    if (rest.empty()) fail("text needs words to write");
    double unit_y = height / 100, unit_x = unit_y * stretch;
    std::vector<Contour> all;
    for (char c : rest) {
      if (c == ' ') {
        x += 60 * unit_x + gap;
        continue;
      }
      auto it = glyphs_.find(c);
      if (it == glyphs_.end()) fail(std::string("no glyph for \"") + c + "\"");
      for (const Contour& contour : it->second.contours) {
        Contour placed;
        for (Point p : contour) placed.push_back({x + p.x * unit_x, y + p.y * unit_y});
        all.push_back(placed);
      }
      x += it->second.width * unit_x + gap;
    }
    if (x - gap > kWidth || y + height > kHeight) fail("the text runs off the picture");
    std::vector<uint8_t> letters(static_cast<size_t>(kWidth) * kHeight, 0);
    canvas_.fill_contours(all, &letters);
    auto at = [&](const std::vector<uint8_t>& m, int px, int py) {
      return canvas_.inside(px, py) && m[static_cast<size_t>(py) * kWidth + px];
    };
    Screen& s = canvas_.screen();
    if (shadow) {
      // The outline of the letters moved by (dx, dy), kept one pixel clear of the letters.
      int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
      for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
          int sx = px - ox, sy = py - oy;
          if (!at(letters, sx, sy)) continue;
          bool edge = !at(letters, sx - 1, sy) || !at(letters, sx + 1, sy) ||
                      !at(letters, sx, sy - 1) || !at(letters, sx, sy + 1);
          bool near = false;
          for (int ny = -1; ny <= 1; ++ny) {
            for (int nx = -2; nx <= 2; ++nx) near = near || at(letters, px + nx, py + ny);
          }
          if (edge && !near) s.set_pixel(px, py, 1);
        }
      }
    }
    for (int py = 0; py < kHeight; ++py) {
      for (int px = 0; px < kWidth; ++px) {
        if (at(letters, px, py)) s.set_pixel(px, py, 1);
      }
    }
  }

  std::string path_;
  Canvas& canvas_;
  int line_ = 0;
  std::map<char, Glyph> glyphs_;
  bool glyph_ = false;
  char glyph_char_ = 0;
  Glyph current_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: title_compiler SOURCE OUTPUT\n");
    return 2;
  }
  const std::string source = argv[1], output = argv[2];
  try {
    std::vector<uint8_t> bytes;
    if (!read_file_bytes(source, bytes)) throw Failure{source + ": cannot be read"};
    Canvas canvas;
    TitleSource(source, canvas).run(std::string(bytes.begin(), bytes.end()));
    const auto& buffer = canvas.screen().buffer();
    std::vector<uint8_t> data(buffer.begin(), buffer.end());
    try {
      write_file_atomically(output, make_block_image(data));
    } catch (const FatalError& e) {
      throw Failure{output + ": cannot be written (" + e.what() + ")"};
    }
  } catch (const Failure& f) {
    std::fprintf(stderr, "title_compiler: %s\n", f.message.c_str());
    return 1;
  }
  return 0;
}
