// picture_png: shows the game's pictures as PNG files for designers, drawn by the game's own
// code into the screen model and saved as the display shows it (640 x 480, the 4:3 shape).
//   picture_png [--data DIR] monster N [mirrored] OUT.png
//       record N's picture in the view window, read from MONSTER.INF and its picture file
//       in DIR (the built data, build/data; default the current folder)
//   picture_png picture FILE OUT.png
//       a picture file such as PICTURE.EXE
// OUT.png and FILE are relative to the folder it is run in.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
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
               "usage: picture_png [--data DIR] monster N [mirrored] OUT.png\n"
               "       picture_png picture FILE OUT.png\n"
               "  DIR holds MONSTER.INF and the monster pictures (the built data: build/data)\n");
  return 2;
}

// A file the picture needs that is not there, named with the folder it was looked for in.
bool missing(const std::string& name, const std::string& hint) {
  std::error_code error;
  if (std::filesystem::is_regular_file(name, error)) return false;
  std::fprintf(stderr, "picture_png: %s not found in %s%s\n", name.c_str(),
               std::filesystem::current_path(error).c_str(), hint.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  if (argc > 2 && std::string(argv[1]) == "--data") {
    data = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 4) return usage();
  std::string kind = argv[1];
  // OUT.png (and FILE) are where the tool was run; the catalogue is read inside DIR.
  std::string out = std::filesystem::absolute(argv[argc - 1]).string();
  if (!data.empty() && kind == "monster" && chdir(data.c_str()) != 0) {
    std::fprintf(stderr, "picture_png: cannot enter the data folder %s\n", data.c_str());
    return 1;
  }
  NoDevice device;
  Console console(device);
  console.select_graphics();
  try {
    const std::string hint = " (give --data DIR, the folder of the built data)";
    if (kind == "monster" && (argc == 4 || (argc == 5 && std::string(argv[3]) == "mirrored"))) {
      int number = std::atoi(argv[2]);
      // A missing record file would read as empty records (and be created): say so instead.
      if (missing("MONSTER.INF", hint)) return 1;
      auto record = read_monster_record(number);
      if (!record) {
        std::fprintf(stderr, "picture_png: MONSTER.INF has no record %d\n", number);
        return 1;
      }
      std::string file = monster_picture_file_name(record->picture_file);
      if (missing(file, hint)) return 1;
      if (!draw_monster_picture(console, file, record->picture_start, argc == 5)) {
        std::fprintf(stderr, "picture_png: %s ends inside the picture of record %d\n", file.c_str(),
                     number);
        return 1;
      }
    } else if (kind == "picture" && argc == 4) {
      if (missing(argv[2], "")) return 1;
      console.load_picture(argv[2]);
    } else {
      return usage();
    }
    write_screen_png(out, console.screen());
  } catch (const FatalError& e) {
    std::fprintf(stderr, "picture_png: %s\n", e.what());  // names the file where it can
    return 1;
  }
  return 0;
}
