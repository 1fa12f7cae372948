// Device vibration: a short rumble through SDL's haptic subsystem, on the first device that can rumble
// (a phone's vibrator, a game pad).
//
// Vibrate() finds and opens the device on first use and keeps it open; with no such device it does
// nothing and says so once, as an info line (a missing vibrator is normal, not an error). It may be
// called at any time after SDL's start-up or without it (it starts the haptic subsystem itself). If SDL
// was shut down since, the device is looked up again. While a recorder is set (RecordInto, for
// tests) pulses go to it instead, and the device is not touched. The browser backend plays pulses
// through navigator.vibrate where the browser has it, the strength as the share of every 20 ms
// that the motor runs; the browser refuses until the player has touched the page. Main thread only.
#pragma once

#include <vector>

namespace engine {

/// One rumble: how long (seconds) and how strong (0 to 1).
struct HapticPulse {
  float seconds = 0.2f;
  float strength = 1.0f;
  bool operator==(const HapticPulse&) const = default;
};

class Haptics {
 public:
  /// Plays a short rumble (a fifth of a second at full strength); false when nothing can vibrate.
  static bool Vibrate();
  /// Plays a rumble of `seconds` (clamped to 0.01 to 1) at `strength` (clamped to 0 to 1); false
  /// when nothing can vibrate.
  static bool Vibrate(float seconds, float strength);
  /// Sends the following pulses to `pulses` instead of the device (true is returned for them);
  /// null sends them to the device again.
  static void RecordInto(std::vector<HapticPulse>* pulses);
  /// Closes the device and the haptic subsystem if Vibrate() started it; call before SDL shuts down.
  static void Close();
};

}  // namespace engine
