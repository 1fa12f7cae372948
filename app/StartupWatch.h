// Start-up: the time in which an error means the game would run half-built, so the program stops.
//
// Start-up begins before the first scene is loaded and lasts until no scene load is building and
// the scene in place has run a whole frame: under --scene NAME, that scene's first frame; under
// the default start, the loading scene's background load of Main and then Main's first frame. An
// error logged in that time (a bad component in a scene file, a missing reference, a component
// that finds nothing it needs when it starts) stops the run with exit code 1 and a line on stderr
// naming the scene it belongs to: one still building, else the one that has just come in. The
// lines themselves still reach stderr as they are logged. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine {
class World;
}

namespace app {

class StartupWatch {
 public:
  /// Starts watching the log; `firstScene` is the scene about to be loaded.
  explicit StartupWatch(std::string firstScene);

  /// True once start-up is over (the watch no longer looks at the log).
  bool Over() const { return !log_; }
  /// True when an error was logged during start-up so far.
  bool HasErrors() const;
  /// Call after each frame: false when start-up met an error (said on stderr); ends the watch
  /// once start-up is over.
  bool AfterFrame(engine::World& world);

 private:
  std::unique_ptr<engine::LogCapture> log_;
  std::string scene_;   // the scene the errors would belong to
  std::string placed_;  // the scene in place after the frame before
};

}  // namespace app
