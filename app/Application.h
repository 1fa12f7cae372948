// The running game: platform, window, world, assets and renderer, and the loop that drives them.
//
// Three ways to run, chosen by the command line:
//   window      a visible portrait window on the real clock, until it is closed (or --frames);
//   headless    no window and the null renderer, on the fixed-step clock, for --frames frames;
//   picture     headless with --screenshot: a hidden window on SDL's off-screen driver gives a real
//               GL context, the frames are drawn, and the last one is written as a PNG.
// Two developer's runs do their work and exit: --check-levels proves every level can end,
// --level-sheet draws the first frame of every level into one picture.
#pragma once

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"

namespace app {

class Application {
 public:
  explicit Application(Options options, std::filesystem::path assetsRoot);
  ~Application();

  /// Boots, loads the first scene, runs the frames; the process exit code (0 fine, 1 failed).
  int Run();

 private:
  struct Parts;
  bool Boot();
  void RunFrames();
  bool WriteScreenshot();
  int CheckLevels();
  int DrawLevelSheet();

  Options options_;
  std::filesystem::path assetsRoot_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace app
