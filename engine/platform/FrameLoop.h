// The frame loop: who calls the program's frames, and how often.
//
// The program hands its loop to RunFrameLoop(), which calls Frame() once per display frame until
// it returns false, then Finish(), then destroys the loop. The desktop calls the frames in a loop
// of its own and holds them to TargetFrameRate() (0: as fast as they come, or as the swap waits);
// all of it happens inside the call, which returns Finish()'s exit code. The browser calls them
// from the page's animation frames instead: the call returns 0 at once, and the loop lives on the
// heap and runs after main() has returned (the page never ends a program that runs for good, so
// Finish() comes only after a Frame() that returned false). Main thread only.
#pragma once

#include <memory>

namespace engine {

class FrameLoop {
 public:
  virtual ~FrameLoop() = default;
  /// Runs one frame; false ends the loop (this frame did nothing).
  virtual bool Frame() = 0;
  /// After the last frame; the program's exit code.
  virtual int Finish() = 0;
  /// Frames a second the desktop holds the loop to; 0 lets it run free.
  virtual int TargetFrameRate() const { return 0; }
};

/// Runs the loop's frames, then Finish() (see above): its exit code on the desktop, 0 in the browser.
int RunFrameLoop(std::unique_ptr<FrameLoop> loop);

}  // namespace engine
