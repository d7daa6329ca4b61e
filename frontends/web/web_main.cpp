// The browser page's program: the game folder is ready in /game (the page's glue has loaded
// it from the browser's storage and put the data files beside it); this shows the title
// picture first, as START does, and runs the game. Every completed file write is saved to
// the browser's storage before the game goes on.
#include <emscripten.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <iostream>

#include "console/console.h"
#include "console/cp437.h"
#include "console/record_file.h"
#include "frontends/common/run_game.h"
#include "frontends/web/web_device.h"

// Puts the page's data files (and a folder loaded before a restart) into the game folder.
EM_JS(void, web_prepare_folder, (), { Module.vorthane.prepareFolder(); });
// Saves one file of the game folder (or its removal) in the browser's storage and resolves
// once it is stored.
EM_ASYNC_JS(void, web_save_file, (const char* name),
            { await Module.vorthane.saveFile(UTF8ToString(name)); });
// Hands the page the code page's characters, so that it types what its keys show.
EM_JS(void, web_set_code_page, (const uint32_t* table),
      { Module.vorthane.setCodePage(HEAPU32.slice(table >> 2, (table >> 2) + 256)); });
EM_JS(void, web_game_over, (int status, const char* message),
      { Module.vorthane.gameOver(status, UTF8ToString(message)); });

using namespace vorthane;

namespace {

constexpr const char* kGameFolder = "/game";
constexpr const char* kPicture = "PICTURE.EXE";
// How long the title picture stays up at least, as PROGRAM keeps START's.
constexpr double kTitleHoldSeconds = 2.0;

void save_file(const std::string& name) {
  web_save_file(name.c_str());
}

}  // namespace

int main() {
  web_prepare_folder();
  if (chdir(kGameFolder) != 0) {
    web_game_over(1, "the game folder is missing");
    return 1;
  }
  set_folder_change_hook(save_file);
  std::array<uint32_t, 256> code_page{};
  for (int code = 1; code < 256; ++code) {
    code_page[static_cast<size_t>(code)] = cp437_to_unicode(static_cast<uint8_t>(code));
  }
  web_set_code_page(code_page.data());
  WebDevice device;
  Console console(device);
  const GameEnd end = run_game(console, kPicture, kTitleHoldSeconds);
  if (!end.message.empty()) std::cerr << end.message << "\n";
  web_game_over(end.status, end.message.c_str());
  return end.status;
}
