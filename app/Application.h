// The running game: platform, window, world, assets and renderer, and the loop that drives them.
//
// Three ways to run, chosen by the command line:
//   window      a visible portrait window on the real clock, until it is closed (or --frames);
//   headless    no window and the null renderer, on the fixed-step clock, for --frames frames,
//               on a screen of --size (camera, UI and the bot's touches as in a picture of it);
//   picture     headless with --screenshot: a hidden window on SDL's off-screen driver gives a real
//               GL context, the frames are drawn, and the last one is written as a PNG.
// Two developer's runs do their work and exit: --check-levels proves every level can end,
// --level-sheet draws the first frame of every level into one picture.
// The application is the frame loop the platform drives (engine/platform/FrameLoop.h): in the
// browser its frames run after main() has returned, so it lives on the heap.
#pragma once

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "app/Recording.h"
#include "engine/platform/FrameLoop.h"

namespace app {

class Application final : public engine::FrameLoop {
 public:
  explicit Application(Options options, std::filesystem::path assetsRoot);
  ~Application() override;

  /// Plays this recording back (Replayer.h) instead of reading the player's input; before Run().
  void Replay(Recording recording);

  /// Boots, loads the first scene and hands the application to the platform's frame loop; the
  /// process exit code (0 fine, 1 failed; 0 at once in the browser, whose frames come later).
  static int Run(std::unique_ptr<Application> application);

  bool Frame() override;
  int Finish() override;
  int TargetFrameRate() const override;

 private:
  struct Parts;
  bool Boot();
  /// Readies --record and --replay: before the window opens, the replay's save folder; after, the
  /// recorded screen and the recording's header.
  bool PrepareReplaySave();
  bool StartRecordOrReplay();
  /// After a frame: false when start-up met an error (the run then fails).
  bool AfterStartupFrame();
  bool WriteScreenshot();
  int CheckLevels();
  int DrawLevelSheet();

  Options options_;
  std::filesystem::path assetsRoot_;
  std::unique_ptr<Parts> parts_;
  int frame_ = 0;  // frames run so far
  bool failed_ = false;  // start-up met an error: the run ends with exit code 1
};

}  // namespace app
