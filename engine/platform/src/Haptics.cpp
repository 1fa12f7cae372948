#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/src/HapticsDevice.h"

namespace engine {
namespace {

SDL_Haptic* device = nullptr;
int deviceIndex = -1;
bool startedHaptics = false;  // Vibrate() started SDL's haptic subsystem, so Close() stops it
bool toldOff = false;

void TellOffOnce(const std::string& why) {
  if (toldOff) return;
  toldOff = true;
  Log::Info("Haptics::Vibrate(): " + why + "; vibration is off");
}

SDL_Haptic* OpenRumble() {
  const int count = SDL_NumHaptics();
  for (int i = 0; i < count; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      deviceIndex = i;
      return haptic;
    }
    SDL_HapticClose(haptic);
  }
  return nullptr;
}

}  // namespace

bool detail::PlayHapticPulse(float seconds, float strength) {
  if (!SDL_WasInit(SDL_INIT_HAPTIC)) {
    // SDL shut the haptic subsystem down (and closed the device with it), or it never ran.
    device = nullptr;
    startedHaptics = false;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
      TellOffOnce(std::string("no haptic support (") + SDL_GetError() + ")");
      return false;
    }
    startedHaptics = true;
  }
  // After SDL restarted, the pointer kept here names a device SDL has already freed.
  if (device && !SDL_HapticOpened(deviceIndex)) device = nullptr;
  if (!device) device = OpenRumble();
  if (!device) {
    TellOffOnce("no device can vibrate");
    return false;
  }
  if (SDL_HapticRumblePlay(device, strength, static_cast<Uint32>(seconds * 1000.0f + 0.5f)) != 0) {
    TellOffOnce(std::string("the device does not rumble (") + SDL_GetError() + ")");
    return false;
  }
  return true;
}

void Haptics::Close() {
  if (device && SDL_WasInit(SDL_INIT_HAPTIC) && SDL_HapticOpened(deviceIndex)) SDL_HapticClose(device);
  device = nullptr;
  if (startedHaptics && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  startedHaptics = false;
}

}  // namespace engine
