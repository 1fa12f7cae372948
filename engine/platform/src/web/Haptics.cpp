#include "engine/platform/Haptics.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMilliseconds = 200;

// navigator.vibrate, where the browser has it (phones' Chrome and Firefox; not Safari). It is
// refused until the player has touched the page once.
EM_JS(int, m3d_vibrate, (int milliseconds), {
  if (!navigator.vibrate) return -1;
  try {
    return navigator.vibrate(milliseconds) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

bool toldOff = false;

}  // namespace

bool Haptics::Vibrate() {
  const int result = m3d_vibrate(kMilliseconds);
  if (result < 0 && !toldOff) {
    toldOff = true;
    Log::Info("Haptics::Vibrate(): this browser cannot vibrate; vibration is off");
  }
  return result > 0;
}

void Haptics::Close() {}

}  // namespace engine
