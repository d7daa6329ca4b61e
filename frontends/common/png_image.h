#pragma once
// Screenshots and dumps as PNG: the screen with the display's 4:3 shape, 640 x 480, in one
// phosphor colour on black.
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "frontends/common/screen_image.h"

namespace vorthane {

inline constexpr int kPngWidth = 640;
inline constexpr int kPngHeight = 480;

// Writes the screen as a 640 x 480 PNG (each screen row 2 or 3 rows tall); the file is
// replaced atomically. Throws FatalError when it cannot be written.
void write_screen_png(const std::string& path, const Screen& screen,
                      uint32_t rgb_foreground = 0xFFFFFF);
void write_image_png(const std::string& path, const ScreenImage& image,
                     uint32_t rgb_foreground = 0xFFFFFF);
// The PNG file bytes of an image (two-colour palette, 1 bit a pixel).
std::vector<uint8_t> encode_image_png(const ScreenImage& image, uint32_t rgb_foreground);

}  // namespace vorthane
