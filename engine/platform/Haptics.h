// Device vibration: a short rumble through SDL's haptic subsystem, on the first device that can rumble
// (a phone's vibrator, a game pad).
//
// Vibrate() finds and opens the device on first use and keeps it open; with no such device it does
// nothing and says so once, as an info line (a missing vibrator is normal, not an error). It may be
// called at any time after SDL's start-up or without it (it starts the haptic subsystem itself). If SDL
// was shut down since, the device is looked up again. Main thread only.
#pragma once

namespace engine {

class Haptics {
 public:
  /// Plays a short rumble (a fifth of a second at full strength); false when nothing can vibrate.
  static bool Vibrate();
  /// Closes the device and the haptic subsystem if Vibrate() started it; call before SDL shuts down.
  static void Close();
};

}  // namespace engine
