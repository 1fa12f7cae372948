/*
 * Holds a log capture from construction until AfterFrame finds a settled frame; the capture
 * doubles as the flag, so once it is released HasErrors answers false and AfterFrame true without
 * looking further.
 */
#include "app/StartupWatch.h"

#include <cstdio>
#include <vector>

#include "engine/assets/SceneLoad.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace app {

StartupWatch::StartupWatch(std::string firstScene)
    : log_(std::make_unique<engine::LogCapture>(/*echo=*/true)),
      scene_(firstScene),
      placed_(std::move(firstScene)) {}

bool StartupWatch::HasErrors() const {
  if (!log_) return false;
  for (const engine::LogLine& line : log_->Lines()) {
    if (line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Exception) return true;
  }
  return false;
}

bool StartupWatch::AfterFrame(engine::World& world) {
  if (!log_) return true;
  const std::vector<std::string> building = engine::PendingSceneLoads(world);
  const engine::Scene* active = world.ActiveScene();
  const std::string inPlace = active ? active->Name() : std::string();
  // Chosen before the error check, so the message names the current scene; when neither branch
  // applies, the earlier name stays.
  if (!building.empty()) {
    scene_ = building.front();
  } else if (inPlace != placed_) {
    scene_ = inPlace;
  }
  if (HasErrors()) {
    std::fprintf(stderr, "merge3d: cannot start: the scene \"%s\" has errors (see above)\n", scene_.c_str());
    return false;
  }
  // Over once a frame ran with nothing building and the same scene in place before and after it.
  if (building.empty() && inPlace == placed_) log_.reset();
  // A scene that came in during this frame becomes the one the next call compares with.
  placed_ = inPlace;
  return true;
}

}  // namespace app
