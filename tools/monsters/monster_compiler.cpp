// monster_compiler SOURCE PICTURES OUT: compiles the readable monster source and the PBM
// pictures into MONSTER.INF and MONSTER0.EXE .. MONSTER9.EXE in the folder OUT.
// Nothing is written unless the whole source is sound; each file is replaced atomically.
#include <cstdio>
#include <string>

#include "console/fatal.h"
#include "console/record_file.h"
#include "tools/monsters/monster_source.h"
#include "tools/monsters/tool_error.h"

using namespace vorthane;
using namespace vorthane::tools;

namespace {

void write_output(const std::string& path, const std::vector<uint8_t>& bytes) {
  try {
    write_file_atomically(path, bytes);
  } catch (const FatalError& e) {
    throw ToolError(path + ": cannot be written (" + e.what() + ")");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: monster_compiler SOURCE PICTURE_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::string pictures = argv[2];
  const std::string out = argv[3];
  try {
    std::vector<uint8_t> bytes;
    if (!read_file_bytes(source, bytes)) throw ToolError(source + ": cannot be read");
    auto monsters = parse_monster_source(std::string(bytes.begin(), bytes.end()), source);
    CompiledCatalogue compiled = compile_catalogue(monsters, source, pictures);
    write_output(out + "/MONSTER.INF", compiled.catalogue);
    for (int i = 0; i < kPictureFiles; ++i) {
      write_output(out + "/MONSTER" + std::to_string(i) + ".EXE",
                   compiled.picture_files[static_cast<size_t>(i)]);
    }
  } catch (const ToolError& e) {
    std::fprintf(stderr, "monster_compiler: %s\n", e.what());
    return 1;
  }
  return 0;
}
