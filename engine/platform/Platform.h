// Start-up of the platform layer (SDL2, or the browser's APIs): initialise once, before any window
// or event is used.
//
// Start() initialises SDL's video and event parts once per process with the hints the engine
// relies on: touches make no synthetic mouse events and the mouse makes no synthetic touches (the
// input package turns both into fingers itself). UseOffscreenVideo(), called before Start(), picks
// SDL's off-screen video driver: a real GL context through EGL with no display, for headless
// pictures and tests. Time is in seconds since Start(). DataFolder() is a writable folder per
// user for the save file; screenshots go to a "screenshots" folder beside it. Tests redirect it
// with SetDataFolder(). Whoever writes a file in either calls DataWritten() once the file is
// whole: the desktop's files are on the disk already, while the browser's folders live in memory
// and are copied to the page's lasting storage then (IndexedDB, so they outlive a reload). In the browser, Start() only starts the
// clock, UseOffscreenVideo() does nothing, and the data folder is "/data" (screenshots: "/screenshots"). Main thread only.
#pragma once

#include <filesystem>

namespace engine {

class Platform {
 public:
  /// Asks for the off-screen video driver; takes effect at the next Start() (no effect after it).
  static void UseOffscreenVideo();
  /// Initialises SDL (video and events) once; later calls return the first result. False (with an
  /// error naming SDL's reason) when SDL cannot start.
  static bool Start();
  /// True after a successful Start() and before Shutdown().
  static bool Started();
  /// Quits SDL; windows must be closed first.
  static void Shutdown();
  /// Seconds since Start() (0 before it), from a monotonic clock.
  static double SecondsSinceStart();
  /// The application's writable per-user folder (made if missing), or the one set for tests.
  static std::filesystem::path DataFolder();
  /// Redirects DataFolder() (tests, --save-dir); an empty path goes back to the per-user folder.
  static void SetDataFolder(std::filesystem::path folder);
  /// Says that a file in the data folder or the screenshots folder was written and closed (see above).
  static void DataWritten();
};

}  // namespace engine
