#include "engine/platform/Haptics.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/src/HapticsDevice.h"

namespace engine {
namespace {

constexpr int kSlotMilliseconds = 20;  // a weaker pulse runs the motor for part of every slot

// navigator.vibrate, where the browser has it (phones' Chrome and Firefox; not Safari): -1 when it
// has none, 0 when it refuses (before the player's first touch), 1 when it plays.
// clang-format off
EM_JS(int, m3d_vibrate, (int milliseconds, int onOfSlot, int slot), {
  if (!navigator.vibrate) return -1;
  var pattern = [milliseconds];
  if (onOfSlot < slot) {
    pattern = [];
    for (var t = 0; t < milliseconds; t += slot) pattern.push(onOfSlot, slot - onOfSlot);
  }
  try {
    return navigator.vibrate(pattern) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

bool toldOff = false;

}  // namespace

bool detail::PlayHapticPulse(float seconds, float strength) {
  if (strength <= 0.0f) return true;  // a pulse of no strength is felt as nothing
  const int milliseconds = static_cast<int>(std::lround(seconds * 1000.0f));
  const int on = std::max(1, static_cast<int>(std::lround(strength * kSlotMilliseconds)));
  const int result = m3d_vibrate(milliseconds, on, kSlotMilliseconds);
  if (result < 0 && !toldOff) {
    toldOff = true;
    Log::Info("Haptics::Vibrate(): this browser cannot vibrate; vibration is off");
  }
  return result > 0;
}

void Haptics::Close() {}

}  // namespace engine
