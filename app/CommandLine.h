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
  std::string scene = "Loading";  // the loading scene, which loads "Main"
  std::string assets;  // empty: the assets folder beside the executable or of the source tree
  std::optional<std::uint32_t> seed;
  std::string screenshot;  // a PNG of the last frame is written here (headless: off-screen GL)
  bool autoplay = false;    // a bot plays through the real input road
  std::string saveDir;      // the data folder (save file, screenshots); empty: the player's own
  std::string merge;        // "tap" or "drag": the merge mode for this run; empty: the tuning value
  int width = 540;         // window or off-screen picture size, pixels (portrait 9:16 by default)
  int height = 960;
  bool checkLevels = false;  // prove every level can end, print a line per level, and exit
  std::string levelSheet;    // draw the first frame of every level into this PNG grid, and exit
  std::string record;        // keep the seed, the command line and every input event by frame here
  std::string replay;        // play this recording back, headless on the fixed-step clock
  bool help = false;
  std::vector<std::string> arguments;  // the command line as given (a recording keeps it)
};

/// Parses the arguments (without the program name); nothing and an error text on bad input.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The options of a replay: those of the recorded command line `recorded`, made headless, with
/// the recorded seed and screen size, and with the --screenshot, --save-dir, --assets and --frames
/// given beside --replay (`given`); without --frames, `frames` of them. Nothing, and an error
/// text, when the recorded command line cannot be read.
std::optional<Options> ReplayOptions(const Options& given, const std::vector<std::string>& recorded,
                                     std::uint32_t seed, int width, int height, int frames, std::string& error);

/// The text printed by --help.
std::string Usage();

}  // namespace app
