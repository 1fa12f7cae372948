/*
 * Runs play as a game mode: entering it subscribes to the bus and builds the saved level under the
 * mode's own object. A finished level leads, after a delay, to the game-done panel, and the
 * next-level event replaces the level with a new one. Camera events are passed on to the camera
 * system. The handlers share level_, which is empty whenever no level could be made.
 */
#include "game/level/LevelMode.h"

#include <glm/gtc/quaternion.hpp>

#include "base/bus/CentralBus.h"
#include "base/ui/UiManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/cameras/CameraSystem.h"
#include "game/level/Level.h"
#include "game/level/LevelGenerator.h"
#include "game/panels/GameDonePanel.h"
#include "game/panels/IngamePanel.h"
#include "game/save/SaveGameManager.h"

using Tovik::Base::CentralBus;

void LevelMode::Describe(engine::TypeBuilder<LevelMode>& type) {
  type.Field("levelGenerator", &LevelMode::levelGenerator);
  type.Field("cameraSystem", &LevelMode::cameraSystem);
}

void LevelMode::OnEnter() {
  GameMode::OnEnter();
  // The listeners are in place before the level is built, so no event raised after set-up can be
  // missed.
  Subscribe();
  SetupLevel();
}

void LevelMode::OnExit() {
  Unsubscribe();
  GameMode::OnExit();
}

Level* LevelMode::CurrentLevel() const { return level_.Get(); }

void LevelMode::Subscribe() {
  // Entering again (after an exit) must not double the listeners.
  if (!subscriptions_.empty()) return;
  subscriptions_.push_back(CentralBus::Subscribe<LevelDoneEvent>({this, &LevelMode::LevelCompleted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<NextLevelEvent>({this, &LevelMode::NextLevelClicked}, 0));
  subscriptions_.push_back(
      CentralBus::Subscribe<CameraTransitionEvent>({this, &LevelMode::OnCameraTransition}, 0));
}

void LevelMode::Unsubscribe() { subscriptions_.clear(); }

void LevelMode::SetupLevel() {
  if (!levelGenerator) {
    // Scenes for trying items out (the workbench) hold a bare mode that plays no levels.
    engine::Log::Info("LevelMode::SetupLevel(): " + Owner().Name() +
                      " has no level generator; no level is set up");
    return;
  }
  SaveGameManager* save = SaveGameManager::Instance();
  // Without a save manager play starts at level 1.
  const std::int32_t number = save ? save->Level() : 1;
  const engine::TemplateRef<Level> fab = levelGenerator->GetLevelFab(number);
  if (!fab) return;
  engine::SceneObject* made =
      engine::Instantiate(*fab.Shared(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &Owner());
  level_ = made ? made->GetComponent<Level>() : nullptr;
  // A template may yield an object without a Level component; that object is destroyed again so
  // that it does not stay under the mode.
  if (!level_) {
    engine::Log::Error("LevelMode::SetupLevel(): the template " + fab.Shared()->Path() + " made no level");
    if (made) made->Destroy();
    return;
  }
  ShowIngamePanel();
  // Raised once level_ is set. It carries the saved number, not the wrapped list index: with three
  // templates, level 5 is announced as 5.
  Tovik::Base::CentralBus::Raise(LevelStartEvent{{}, number, static_cast<int>(level_->packs.size())});
}

void LevelMode::Restart() {
  if (Level* current = level_.Get(); current && !current->Owner().IsDestroyQueued())
    current->Owner().Destroy();
  // SetupLevel can return early, so the reference is cleared first; otherwise CurrentLevel could
  // still return the old level.
  level_.Reset();
  SetupLevel();
}

void LevelMode::LevelCompleted(LevelDoneEvent&) { StartRoutine(ShowGameDone()); }

void LevelMode::NextLevelClicked(NextLevelEvent&) { Restart(); }

engine::Routine LevelMode::ShowGameDone() {
  co_await engine::WaitSeconds(kGameDoneDelay);
  ShowGameDonePanel();
}

void LevelMode::OnCameraTransition(CameraTransitionEvent& eventdata) {
  CameraSystem* cameras = FindCameraSystem();
  if (!cameras) {
    engine::Log::Warning("LevelMode::OnCameraTransition(): no camera system for " + eventdata.camera);
    return;
  }
  // Every transition other than Blend is a cut.
  if (eventdata.transition == CameraTransitionEvent::Transition::Blend) {
    cameras->BlendTo(cameras->GetCamera(eventdata.camera));
  } else {
    cameras->CutTo(eventdata.camera);
  }
}

// The camera system set in data wins; otherwise the first one found in the world is used. The find
// is not stored, so the search runs again on each call.
CameraSystem* LevelMode::FindCameraSystem() {
  if (CameraSystem* set = cameraSystem.Get()) return set;
  engine::World* world = Owner().GetWorld();
  if (!world) return nullptr;
  const std::vector<CameraSystem*> found = world->FindComponents<CameraSystem>();
  return found.empty() ? nullptr : found.front();
}

void LevelMode::ShowIngamePanel() {
  if (Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance()) ui->ShowPanel<IngamePanel>();
}

void LevelMode::ShowGameDonePanel() {
  if (Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance()) ui->ShowPanel<GameDonePanel>();
}

