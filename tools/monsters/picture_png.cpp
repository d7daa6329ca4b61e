// picture_png: shows the game's pictures as PNG files for designers, drawn by the game's own
// code into the screen model and saved as the display shows it (640 x 480, the 4:3 shape).
//   picture_png monster N [mirrored] OUT.png   record N's picture in the view window, read
//                                              from MONSTER.INF and its picture file in the
//                                              current directory
//   picture_png picture FILE OUT.png           a picture file such as PICTURE.EXE
#include <cstdio>
#include <string>

#include "combat/monster_catalogue.h"
#include "console/fatal.h"
#include "frontends/common/png_image.h"

using namespace vorthane;

namespace {

class NoDevice : public Device {
 public:
  std::optional<Key> poll_key() override { return std::nullopt; }
  void wait_key() override {}
  void sleep(double, bool) override {}
  double time_of_day() override { return 0; }
  void tone(double, double) override {}
  void present(const Screen&) override {}
};

int usage() {
  std::fprintf(stderr,
               "usage: picture_png monster N [mirrored] OUT.png\n"
               "       picture_png picture FILE OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  std::string kind = argv[1];
  NoDevice device;
  Console console(device);
  console.select_graphics();
  try {
    std::string out;
    if (kind == "monster" && (argc == 4 || (argc == 5 && std::string(argv[3]) == "mirrored"))) {
      int number = std::atoi(argv[2]);
      auto record = read_monster_record(number);
      if (!record) {
        std::fprintf(stderr, "picture_png: MONSTER.INF has no record %d\n", number);
        return 1;
      }
      std::string file = monster_picture_file_name(record->picture_file);
      if (!draw_monster_picture(console, file, record->picture_start, argc == 5)) {
        std::fprintf(stderr, "picture_png: %s ends inside the picture of record %d\n", file.c_str(),
                     number);
        return 1;
      }
      out = argv[argc - 1];
    } else if (kind == "picture" && argc == 4) {
      console.load_picture(argv[2]);
      out = argv[3];
    } else {
      return usage();
    }
    write_screen_png(out, console.screen());
  } catch (const FatalError& e) {
    std::fprintf(stderr, "picture_png: %s\n", e.what());
    return 1;
  }
  return 0;
}
