/*
 * Starts and stops SDL's video and events, and answers for the clock and the per-user data folder.
 * The first Start() settles the result, and later calls repeat it until a Shutdown() after a
 * success. UseOffscreenVideo() has to come before that first Start(), which is where the driver is
 * chosen.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Empty until Start() is tried. A stored false stays, because Shutdown() returns early then, so a
// failed start is not tried again.
std::optional<bool> started;
bool offscreen = false;
std::chrono::steady_clock::time_point startTime;
std::filesystem::path dataFolderOverride;

}  // namespace

void Platform::UseOffscreenVideo() { offscreen = true; }

bool Platform::Start() {
  if (started) return *started;
  if (offscreen) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Keeps SDL from making up mouse events from touches and touches from the mouse, so one press
  // arrives as one kind.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Platform::Start(): SDL could not start: ") + SDL_GetError());
    started = false;
    return false;
  }
  startTime = std::chrono::steady_clock::now();
  started = true;
  return true;
}

bool Platform::Started() { return started.value_or(false); }

void Platform::Shutdown() {
  if (!Started()) return;
  SDL_Quit();
  started.reset();
}

double Platform::SecondsSinceStart() {
  if (!Started()) return 0.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
}

std::filesystem::path Platform::DataFolder() {
  std::filesystem::path folder = dataFolderOverride;
  if (folder.empty()) {
    // An empty organisation keeps the folder one level deep (~/.local/share/merge3d on Linux).
    if (char* pref = SDL_GetPrefPath("", "merge3d")) {
      folder = pref;
      SDL_free(pref);
    } else {
      Log::Error(std::string("Platform::DataFolder(): no per-user folder: ") + SDL_GetError() +
                 "; using the working folder");
      folder = std::filesystem::current_path() / "data";
    }
  }
  // A folder that already exists is no error; after a failure the path is still returned.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Log::Error("Platform::DataFolder(): cannot make " + folder.string() + ": " + error.message());
  return folder;
}

void Platform::SetDataFolder(std::filesystem::path folder) { dataFolderOverride = std::move(folder); }

void Platform::DataWritten() {}

}  // namespace engine
