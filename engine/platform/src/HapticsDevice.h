// The backend's side of Haptics: each platform backend plays one pulse on its own device. Haptics
// clamps, records and then calls this, so the two backends share everything but the device.
#pragma once

namespace engine::detail {

/// Plays a pulse already clamped by Haptics (seconds 0.01 to 1, strength 0 to 1); false when
/// nothing can vibrate.
bool PlayHapticPulse(float seconds, float strength);

}  // namespace engine::detail
