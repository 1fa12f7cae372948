/*
 * Clamps each pulse, then either appends it to the recorder's vector or hands it to the backend's
 * PlayHapticPulse().
 */
#include <algorithm>

#include "engine/platform/Haptics.h"
#include "engine/platform/src/HapticsDevice.h"

namespace engine {
namespace {

// Not owned: the vector must outlive the recording, which RecordInto(nullptr) ends.
std::vector<HapticPulse>* recorder = nullptr;

}  // namespace

bool Haptics::Vibrate() { return Vibrate(HapticPulse{}.seconds, HapticPulse{}.strength); }

void Haptics::RecordInto(std::vector<HapticPulse>* pulses) { recorder = pulses; }

bool Haptics::Vibrate(float seconds, float strength) {
  seconds = std::clamp(seconds, 0.01f, 1.0f);
  strength = std::clamp(strength, 0.0f, 1.0f);
  if (recorder) {
    recorder->push_back({seconds, strength});
    return true;
  }
  return detail::PlayHapticPulse(seconds, strength);
}

}  // namespace engine
