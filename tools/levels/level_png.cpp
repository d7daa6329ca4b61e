/*
 * Paints one level's map onto an in-memory RGB picture and, as a separate step, packs such a
 * picture into PNG bytes. draw_level works out the picture's size from the layout constants, then
 * paints in layers through one Canvas, so a later call covers what an earlier one left. Map rows
 * count up from the south while picture rows run down from the top; draw_level makes that flip,
 * and the drawing helpers work in plain pixel coordinates. The map and the legend share those
 * helpers, so a changed look shows in both.
 */
#include "tools/levels/level_png.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "console/font8x8.h"

namespace vorthane::levels {

namespace {

struct Colour {
  uint8_t r, g, b;
};

constexpr Colour kPaper{255, 255, 255};
constexpr Colour kFloor{250, 247, 238};
constexpr Colour kGrid{222, 218, 208};
constexpr Colour kInk{20, 20, 20};
constexpr Colour kRock{88, 88, 92};
constexpr Colour kDarkSquare{178, 184, 204};
constexpr Colour kDoorColour{160, 95, 30};
constexpr Colour kSecretColour{205, 0, 160};
constexpr Colour kOpeningColour{30, 110, 225};
constexpr Colour kArrowColour{0, 150, 60};
constexpr Colour kTreasure{255, 222, 110};
constexpr Colour kTrap{255, 180, 170};
constexpr Colour kInertTrap{236, 218, 214};
constexpr Colour kTeleporterColour{212, 186, 255};
constexpr Colour kStairs{165, 228, 165};
constexpr Colour kElevatorColour{150, 208, 255};
constexpr Colour kExitColour{100, 215, 110};
constexpr Colour kLairColour{255, 196, 120};
constexpr Colour kGuardian{255, 110, 80};
constexpr Colour kOther{215, 215, 215};

// Pixel layout. A square is 40 wide, and the 16 of kGap leave 12 on either side of a door.
// kFaceInset moves the two faces of a differing boundary 6 pixels off the line; at 3 pixels thick
// they lie 5 to 7 pixels from it, with clear space between them.
constexpr int kCell = 40;
constexpr int kLeft = 48;
constexpr int kTop = 72;
constexpr int kRight = 24;
// Serves as the map's width and its height alike, so the layout relies on the map having as many
// rows as columns.
constexpr int kMapPixels = kCell * kMapColumns;
constexpr int kWallWidth = 4;
constexpr int kFaceWidth = 3;
constexpr int kFaceInset = 6;
constexpr int kGap = 16;

// Owns the picture while it is drawn. Shapes are clipped at the picture's edges, so callers may
// let them hang over, and colours overwrite without blending.
class Canvas {
 public:
  Canvas(int width, int height) {
    picture_.width = width;
    picture_.height = height;
    // The product is formed in size_t so that a large picture does not overflow int; 255 in all
    // three channels starts it off white.
    picture_.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 255);
  }

  // x1 and y1 are exclusive, so fills that share an edge do not overlap. A rectangle left empty by
  // the clamping draws nothing.
  void fill(int x0, int y0, int x1, int y1, Colour c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture_.width);
    y1 = std::min(y1, picture_.height);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) set(x, y, c);
    }
  }

  // A line along the boundary from (x, y), `length` long, `width` thick, centred on it.
  void bar(bool horizontal, int x, int y, int length, int width, Colour c) {
    // A width of 4 covers y - 2 to y + 1, a width of 3 covers y - 1 to y + 1, and a width of 1
    // covers y alone.
    int half = width / 2;
    if (horizontal) {
      fill(x, y - half, x + length, y - half + width, c);
    } else {
      fill(x - half, y, x - half + width, y + length, c);
    }
  }

  // A filled triangle pointing in facing d with its tip at (x, y).
  void arrow(int x, int y, int d, int size, Colour c) {
    for (int i = 0; i < size; ++i) {
      // Row i lies i pixels behind the tip and reaches this far to either side. For size 11 the
      // last row has i = 10 and spread 6, so the arrow is 11 long and 13 wide at its base.
      int spread = i * 2 / 3;
      for (int j = -spread; j <= spread; ++j) {
        switch (d) {
          case kNorth:
            set(x + j, y + i, c);
            break;
          case kSouth:
            set(x + j, y - i, c);
            break;
          case kEast:
            set(x - i, y + j, c);
            break;
          // Any facing other than the three above is drawn as west.
          default:
            set(x + i, y + j, c);
            break;
        }
      }
    }
  }

  void text(int x, int y, const std::string& s, int scale, Colour c) {
    const auto& font = font8x8();
    // unsigned char keeps codes above 127 from turning into negative indexes. x serves as the pen
    // and moves on by one glyph each time; long text is clipped at the edge, not wrapped.
    for (unsigned char ch : s) {
      const auto& glyph = font[ch];
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          // Bit 0x80 is the leftmost column, and a set bit becomes a block of scale x scale
          // pixels.
          if (glyph[static_cast<size_t>(row)] & (0x80 >> col)) {
            fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
          }
        }
      }
      x += 8 * scale;
    }
  }

  // Must be the last call on a canvas: the move takes the pixel bytes but leaves width and height
  // as they were, so set() would still accept coordinates for bytes that are gone.
  Picture take() { return std::move(picture_); }

 private:
  void set(int x, int y, Colour c) {
    // arrow() plots single pixels without clamping, so this test is what keeps it inside rgb.
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
    // In a picture 100 wide, the pixel (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
    size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(picture_.width) + static_cast<size_t>(x)) * 3;
    picture_.rgb[at] = c.r;
    picture_.rgb[at + 1] = c.g;
    picture_.rgb[at + 2] = c.b;
  }

  Picture picture_;
};

Colour square_colour(uint8_t content) {
  using namespace content_value;
  // Inert traps are a run of values, so they are picked out by range before the switch deals with
  // single values.
  if (content >= kFirstInertTrap && content <= kLastInertTrap) return kInertTrap;
  switch (content) {
    case kEmpty:
      return kFloor;
    case kSolidRock:
      return kRock;
    case kDark:
      return kDarkSquare;
    case kSmallTreasure:
    case kMediumTreasure:
    case kLargeTreasure:
      return kTreasure;
    case kElevator:
      return kElevatorColour;
    case kLair:
      return kLairColour;
    case kArrowTrap:
    case kSpikeTrap:
    case kPit:
      return kTrap;
    case kTeleporter:
      return kTeleporterColour;
    case kStairsUp:
    case kStairsDown:
      return kStairs;
    case kFixedEncounter:
      return kGuardian;
    case kExit:
      return kExitColour;
    // A content without a colour of its own gets grey, which keeps it distinct from empty floor.
    default:
      return kOther;
  }
}

// One face of a boundary: `horizontal` lines run west to east from (x, y).
void draw_face(Canvas& canvas, bool horizontal, int x, int y, uint8_t side, int width) {
  // 12 pixels of wall, 16 of door and 12 of wall fill the 40 of a square's side.
  int middle = (kCell - kGap) / 2;
  switch (side) {
    case side_value::kOpen:
      return;
    case side_value::kDoor:
      canvas.bar(horizontal, x, y, middle, width, kInk);
      canvas.bar(horizontal, horizontal ? x + middle + kGap : x, horizontal ? y : y + middle + kGap,
                 middle, width, kInk);
      // The door is 8 pixels thicker than the wall: 12 on a 4-pixel wall.
      canvas.bar(horizontal, horizontal ? x + middle : x, horizontal ? y : y + middle, kGap,
                 width + 8, kDoorColour);
      return;
    case side_value::kSecretDoor:
      canvas.bar(horizontal, x, y, kCell, width, kInk);
      // The wall runs on beneath this patch, which is 8 pixels thick on a 4-pixel wall, thinner
      // than a door's.
      canvas.bar(horizontal, horizontal ? x + middle : x, horizontal ? y : y + middle, kGap,
                 width + 4, kSecretColour);
      return;
    case side_value::kOpening:
      // Dashes of 5 pixels start at 2, 10, 18, 26 and 34; the last ends before 39, so none reaches
      // the next square.
      for (int i = 2; i < kCell - 2; i += 8) {
        canvas.bar(horizontal, horizontal ? x + i : x, horizontal ? y : y + i, 5, width,
                   kOpeningColour);
      }
      return;
    default:  // walls, and values that valid data never holds
      canvas.bar(horizontal, x, y, kCell, width, kInk);
      return;
  }
}

// Doors, secret doors and openings all count. Values above kHighest do not, in step with
// draw_face, which draws them as walls.
bool passable(uint8_t side) {
  return side != side_value::kWall && side <= side_value::kHighest;
}

// A boundary between two squares: `first` is the face seen from the south (or west) square.
void draw_boundary(Canvas& canvas, bool horizontal, int x, int y, uint8_t first, uint8_t second,
                   bool edge) {
  // On the outer edge only one square exists, so `first` alone is drawn and `second` is ignored.
  if (edge || first == second) {
    draw_face(canvas, horizontal, x, y, first, kWallWidth);
    return;
  }
  // The south square lies below the line, the west square to its left.
  if (horizontal) {
    draw_face(canvas, true, x, y + kFaceInset, first, kFaceWidth);
    draw_face(canvas, true, x, y - kFaceInset, second, kFaceWidth);
  } else {
    draw_face(canvas, false, x - kFaceInset, y, first, kFaceWidth);
    draw_face(canvas, false, x + kFaceInset, y, second, kFaceWidth);
  }
  bool forward = passable(first);
  bool back = passable(second);
  // Two faces may differ and yet both let the party through, such as a door against an opening; no
  // arrow is drawn then, nor when both block.
  if (forward == back) return;
  int cx = horizontal ? x + kCell / 2 : x;
  int cy = horizontal ? y : y + kCell / 2;
  if (horizontal) {
    // The tip lies 9 pixels beyond the line on the side the party comes out. Going north, the 11
    // rows run from cy - 9 to cy + 1, so the arrow crosses the line.
    canvas.arrow(cx, forward ? cy - 9 : cy + 9, forward ? kNorth : kSouth, 11, kArrowColour);
  } else {
    canvas.arrow(forward ? cx + 9 : cx - 9, cy, forward ? kEast : kWest, 11, kArrowColour);
  }
}

void draw_token(Canvas& canvas, int x, int y, uint8_t content) {
  std::string token = content_token(content);
  if (token.empty() || content == content_value::kSolidRock || content == content_value::kDark) {
    return;
  }
  // Two characters at double size take 32 of the square's 40 pixels. Longer tokens drop to single
  // size, where up to five characters fit.
  int scale = token.size() <= 2 ? 2 : 1;
  int width = static_cast<int>(token.size()) * 8 * scale;
  canvas.text(x + (kCell - width) / 2, y + (kCell - 8 * scale) / 2, token, scale, kInk);
}

struct LegendEntry {
  uint8_t content;  // the square's look
  uint8_t side;     // a boundary drawn along its top edge (0: none)
  bool one_way;
  const char* label;
};

// Filled in row by row, three to a row. The party's start must stay last, because draw_legend adds
// the start arrow to the last entry by its position.
constexpr LegendEntry kLegend[] = {
    {content_value::kEmpty, side_value::kWall, false, "wall"},
    {content_value::kEmpty, side_value::kDoor, false, "door"},
    {content_value::kEmpty, side_value::kSecretDoor, false, "secret door"},
    {content_value::kEmpty, side_value::kOpening, false, "opening"},
    {content_value::kEmpty, side_value::kOpen, true, "one-way"},
    {content_value::kDark, 0, false, "dark square"},
    {content_value::kSolidRock, 0, false, "solid rock"},
    {content_value::kSmallTreasure, 0, false, "treasure 3"},
    {content_value::kMediumTreasure, 0, false, "treasure 4"},
    {content_value::kLargeTreasure, 0, false, "treasure 5"},
    {content_value::kElevator, 0, false, "elevator"},
    {content_value::kStairsUp, 0, false, "stairs up"},
    {content_value::kStairsDown, 0, false, "stairs down"},
    {content_value::kExit, 0, false, "exit"},
    {content_value::kLair, 0, false, "lair"},
    {content_value::kFixedEncounter, 0, false, "fixed encounter"},
    {content_value::kArrowTrap, 0, false, "arrow trap"},
    {content_value::kSpikeTrap, 0, false, "spike trap"},
    {content_value::kPit, 0, false, "pit"},
    {content_value::kTeleporter, 0, false, "teleporter"},
    {content_value::kFirstInertTrap, 0, false, "inert trap"},
    {content_value::kEmpty, 0, false, "party's start"},
};

constexpr int kLegendColumns = 3;
constexpr const char* kLegendNote =
    "One-way boundary: each square's own side is drawn on its side; the arrow points the way "
    "through.";
constexpr int kLegendRowHeight = kCell + 12;
constexpr int kLegendColumnWidth = kMapPixels / kLegendColumns;

void draw_start(Canvas& canvas, int x, int y) {
  // The party starts facing EAST.
  canvas.arrow(x + kCell / 2 + 9, y + kCell / 2, kEast, 15, kArrowColour);
}

void draw_legend(Canvas& canvas, int top) {
  int count = static_cast<int>(sizeof kLegend / sizeof kLegend[0]);
  for (int i = 0; i < count; ++i) {
    const LegendEntry& e = kLegend[i];
    int x = kLeft + (i % kLegendColumns) * kLegendColumnWidth;
    int y = top + (i / kLegendColumns) * kLegendRowHeight;
    canvas.fill(x, y, x + kCell, y + kCell, square_colour(e.content));
    draw_token(canvas, x, y, e.content);
    // Tested before `side`, which is not read for such an entry. Open from the south against a
    // wall from the north makes the sample arrow point up.
    if (e.one_way) {
      draw_boundary(canvas, true, x, y + kCell / 2, side_value::kOpen, side_value::kWall, false);
    } else if (e.side != 0) {
      draw_face(canvas, true, x, y + kCell / 2, e.side, kWallWidth);
    }
    if (i == count - 1) draw_start(canvas, x, y);
    canvas.text(x + kCell + 10, y + kCell / 2 - 8, e.label, 2, kInk);
  }
  // Rounds up to whole rows: 22 entries in 3 columns give 24 / 3 = 8 rows, so the note starts 8 *
  // 52 = 416 pixels below `top`.
  int below = top + ((count + kLegendColumns - 1) / kLegendColumns) * kLegendRowHeight;
  canvas.text(kLeft, below, kLegendNote, 1, kInk);
}

std::string title(const LevelSource& level) {
  // A level without a positive number gets the general heading.
  std::string t = level.number > 0 ? "LEVEL " + std::to_string(level.number) : "LEVEL FILE";
  if (!level.name.empty()) t += "  " + level.name;
  return t;
}

std::string subtitle(const LevelSource& level) {
  std::string s = level.file_name;
  // With both ends at zero or less there is no range to show, so the part is left out.
  if (level.monster_low > 0 || level.monster_high > 0) {
    s += "   monsters " + std::to_string(level.monster_low) + "-" +
         std::to_string(level.monster_high);
  }
  s += "   north is up; row 0 is the southern edge";
  return s;
}

}  // namespace

Picture draw_level(const LevelSource& level) {
  // The same rounding as in draw_legend; the two must agree, or the legend runs past the bottom of
  // the picture.
  int legend_rows =
      (static_cast<int>(sizeof kLegend / sizeof kLegend[0]) + kLegendColumns - 1) / kLegendColumns;
  int legend_top = kTop + kMapPixels + 28;
  int width = kLeft + kMapPixels + kRight;
  // The last 24 pixels hold the legend's 8-pixel note and a margin below it.
  int height = legend_top + legend_rows * kLegendRowHeight + 24;
  Canvas canvas(width, height);
  canvas.fill(0, 0, width, height, kPaper);
  canvas.text(kLeft, 8, title(level), 2, kInk);
  canvas.text(kLeft, 30, subtitle(level), 1, kInk);

  const LevelMap& map = level.map;
  auto left_of = [](int column) { return kLeft + column * kCell; };
  // Row 0 is the southernmost, so it gets the largest y, and the northernmost row starts at kTop.
  auto top_of = [](int row) { return kTop + (kMapRows - 1 - row) * kCell; };

  for (int c = 0; c < kMapColumns; ++c) {
    std::string label = std::to_string(c);
    int w = static_cast<int>(label.size()) * 8;
    canvas.text(left_of(c) + (kCell - w) / 2, kTop - 14, label, 1, kInk);
    canvas.text(left_of(c) + (kCell - w) / 2, kTop + kMapPixels + 8, label, 1, kInk);
  }
  for (int r = 0; r < kMapRows; ++r) {
    std::string label = std::to_string(r);
    // Row labels are aligned to the right, ending 10 pixels before the map, so one and two digits
    // line up.
    canvas.text(kLeft - 10 - static_cast<int>(label.size()) * 8, top_of(r) + kCell / 2 - 4, label,
                1, kInk);
  }

  // Squares, then the faint grid, then the boundaries, then the contents' tokens.
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      // All fills come before any line, since a wall reaches 2 pixels into the squares on both
      // sides and a later fill would cut it.
      canvas.fill(left_of(c), top_of(r), left_of(c) + kCell, top_of(r) + kCell,
                  square_colour(map.content(square_offset(r, c))));
    }
  }
  // One line more than there are squares, to close the far side.
  for (int i = 0; i <= kMapColumns; ++i) {
    canvas.bar(false, kLeft + i * kCell, kTop, kMapPixels, 1, kGrid);
    canvas.bar(true, kLeft, kTop + i * kCell, kMapPixels, 1, kGrid);
  }
  auto rock = [&](int r, int c) {
    return map.content(square_offset(r, c)) == content_value::kSolidRock;
  };
  // k numbers the lines from the south: line k has row k - 1 below it and row k above it. At both
  // ends only one of those rows exists.
  for (int k = 0; k <= kMapRows; ++k) {
    for (int c = 0; c < kMapColumns; ++c) {
      bool edge = k == 0 || k == kMapRows;
      uint8_t first =
          k > 0 ? map.side(square_offset(k - 1, c), kNorth) : map.side(square_offset(0, c), kSouth);
      // On the northern edge there is no square beyond, so `first` stands in for it.
      uint8_t second = k < kMapRows ? map.side(square_offset(k, c), kSouth) : first;
      // Inside a mass of rock, lines that agree are left out; a disagreement is still drawn.
      // `edge` must be tested first, as it keeps rock() from being asked about a row outside the
      // map.
      if (!edge && rock(k - 1, c) && rock(k, c) && first == second) continue;
      draw_boundary(canvas, true, left_of(c), kTop + (kMapRows - k) * kCell, first, second, edge);
    }
  }
  for (int r = 0; r < kMapRows; ++r) {
    // The same scheme turned sideways: line j has column j - 1 to its west and column j to its
    // east.
    for (int j = 0; j <= kMapColumns; ++j) {
      bool edge = j == 0 || j == kMapColumns;
      uint8_t first =
          j > 0 ? map.side(square_offset(r, j - 1), kEast) : map.side(square_offset(r, 0), kWest);
      uint8_t second = j < kMapColumns ? map.side(square_offset(r, j), kWest) : first;
      if (!edge && rock(r, j - 1) && rock(r, j) && first == second) continue;
      draw_boundary(canvas, false, kLeft + j * kCell, top_of(r), first, second, edge);
    }
  }
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      draw_token(canvas, left_of(c), top_of(r), map.content(square_offset(r, c)));
    }
  }
  // Row 4, column 2 is the square that the start rule in level_rules.cpp checks; the two must
  // change together.
  if (level.number == 1) draw_start(canvas, left_of(2), top_of(4));
  draw_legend(canvas, legend_top);
  return canvas.take();
}

std::vector<uint8_t> encode_png(const Picture& picture) {
  png_image png;
  // libpng wants the structure zeroed and its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(picture.width);
  png.height = static_cast<png_uint_32>(picture.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  const int stride = picture.width * 3;
  // With a null buffer libpng only works out how many bytes the file needs and stores that in
  // `size`.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, picture.rgb.data(), stride, nullptr)) {
    png_image_free(&png);
    throw std::runtime_error("the PNG encoder failed");
  }
  std::vector<uint8_t> bytes(size);
  // `size` goes in as the room available and comes back as the bytes written.
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, picture.rgb.data(), stride,
                                 nullptr)) {
    png_image_free(&png);
    throw std::runtime_error("the PNG encoder failed");
  }
  // Drops any bytes that the second pass did not use.
  bytes.resize(size);
  return bytes;
}

}  // namespace vorthane::levels
