#pragma once
// What the level tools share: their argument handling and how they report failure. Every
// failure is one line on standard error naming the file (and line), then a non-zero exit:
// 1 for bad input or a failed write, 2 for a wrong command line.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/levels/level_source.h"

namespace vorthane::levels {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command line after the program name; options are taken off as they are read.
class Arguments {
 public:
  Arguments(int argc, char** argv);
  // The value of `--name VALUE` as a whole number from low to high, or `fallback`.
  int number(const std::string& name, int low, int high, int fallback);
  std::string text(const std::string& name, const std::string& fallback);
  bool flag(const std::string& name);
  // What is left once the options are taken; an unknown option is a usage error.
  std::vector<std::string> rest();

 private:
  std::vector<std::string> words_;
};

// Runs a tool's body and turns every failure into its message and exit status.
int run_tool(const char* program, const char* usage, const std::function<int(Arguments&)>& body,
             int argc, char** argv);

// Reads every source; a source that cannot be read is reported on standard error and the
// whole set refused (SetRefused) once all have been read.
std::vector<LevelSource> read_level_sources(const std::vector<std::string>& paths);

class SetRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vorthane::levels
