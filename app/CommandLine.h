// merge3d's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int frames = -1;  // frames to run before exiting; -1: until the window closes
  std::string scene = "Main";
  std::string assets;  // empty: the assets folder beside the executable or of the source tree
  std::optional<std::uint32_t> seed;
  bool help = false;
};

/// Parses the arguments (without the program name); nothing and an error text on bad input.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The text printed by --help.
std::string Usage();

}  // namespace app
