/*
 * Takes options off a tool's command line, loads its level sources and turns exceptions into
 * messages and exit statuses. run_tool hands one Arguments to the tool's body, which removes its
 * options from the shared word list and then calls rest() for what remains. That order matters: an
 * option not yet taken when rest() runs is refused as unknown.
 */
#include "tools/levels/tool_support.h"

#include <iostream>

#include "console/fatal.h"
#include "tools/levels/level_source.h"

namespace vorthane::levels {

Arguments::Arguments(int argc, char** argv) : words_(argv + 1, argv + argc) {}

// Removes the option together with its value, so neither reaches rest(). Only the first occurrence
// goes; a repeated option stays behind for rest() to refuse.
std::string Arguments::text(const std::string& name, const std::string& fallback) {
  for (size_t i = 0; i < words_.size(); ++i) {
    if (words_[i] == name) {
      if (i + 1 >= words_.size()) throw UsageError(name + " needs a value");
      std::string value = words_[i + 1];
      words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i),
                   words_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      return value;
    }
  }
  return fallback;
}

int Arguments::number(const std::string& name, int low, int high, int fallback) {
  std::string value = text(name, "");
  // The fallback skips the range check, so a caller can pass 0 with a low of 1 to tell that the
  // option was not given.
  if (value.empty()) return fallback;
  size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // For "12x" stoi uses 2 of 3 characters, so the sizes differ and the value is refused; a failed
  // conversion leaves 0 and ends here too.
  if (used != value.size() || n < low || n > high) {
    throw UsageError(name + " needs a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high));
  }
  return n;
}

bool Arguments::flag(const std::string& name) {
  for (size_t i = 0; i < words_.size(); ++i) {
    if (words_[i] == name) {
      words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

std::vector<std::string> Arguments::rest() {
  for (const std::string& w : words_) {
    if (w.size() > 1 && w[0] == '-') throw UsageError("unknown option " + w);
  }
  return words_;
}

std::vector<LevelSource> read_level_sources(const std::vector<std::string>& paths) {
  std::vector<LevelSource> levels;
  int failed = 0;
  for (const std::string& path : paths) {
    try {
      levels.push_back(read_level_source(path));
    } catch (const SourceError& e) {
      std::cerr << e.what() << "\n";
      // Counting instead of rethrowing lets one run report every unreadable source.
      ++failed;
    }
  }
  if (failed > 0) {
    throw SetRefused(std::to_string(failed) + " of " + std::to_string(paths.size()) +
                     " level sources cannot be read");
  }
  return levels;
}

int run_tool(const char* program, const char* usage, const std::function<int(Arguments&)>& body,
             int argc, char** argv) {
  // UsageError, SetRefused and SourceError derive from std::runtime_error, so their handlers must
  // stay ahead of the one for std::exception.
  try {
    Arguments arguments(argc, argv);
    if (arguments.flag("--help")) {
      std::cout << "usage: " << program << " " << usage << "\n";
      return 0;
    }
    return body(arguments);
  } catch (const UsageError& e) {
    std::cerr << program << ": " << e.what() << "\nusage: " << program << " " << usage << "\n";
    return 2;
  } catch (const SetRefused& e) {
    std::cerr << program << ": " << e.what() << "\n";
    return 1;
  } catch (const SourceError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  } catch (const FatalError& e) {
    std::cerr << program << ": " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << program << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace vorthane::levels
