#include "game/autoplay/AutoPlayer.h"

#include <vector>

#include "base/modes/GameModeController.h"
#include "base/ui/UiManager.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/items/AItem.h"
#include "game/level/Level.h"
#include "game/level/LevelMode.h"
#include "game/main/Main.h"
#include "game/panels/GameDonePanel.h"

namespace {

// The bot's two fingers, numbered far from the platform's touch ids.
constexpr std::int64_t kFingerA = 900001;
constexpr std::int64_t kFingerB = 900002;

engine::ScriptedInput& Fingers() { return engine::World::Current()->Service<engine::ScriptedInput>(); }

Level* CurrentLevel() {
  Main* main = Main::Instance();
  Tovik::Base::GameModeController* controller = main ? main->GameController() : nullptr;
  LevelMode* mode = nullptr;
  if (!controller || !controller->TryGetCurrentGameMode(mode)) return nullptr;
  return mode->CurrentLevel();
}

// Items a player could pick: not merging, not a finished item on display.
std::vector<AItem*> LooseItems(const Level& level) {
  std::vector<AItem*> loose;
  for (AItem* item : level.ItemsInPlay()) {
    if (!item->IsMerging() && !(item->IsComplete() && !item->HasResult())) loose.push_back(item);
  }
  return loose;
}

}  // namespace

void AutoPlayer::Describe(engine::TypeBuilder<AutoPlayer>& type) {
  type.Field("pause", &AutoPlayer::pause).Range(0.05f, 10.0f);
}

void AutoPlayer::OnStart() { StartRoutine(Play()); }

engine::Routine AutoPlayer::Play() {
  for (;;) {
    co_await engine::WaitSeconds(pause);
    if (!TapNextButton()) TapMergeablePair();
  }
}

bool AutoPlayer::TapMergeablePair() {
  const Level* level = CurrentLevel();
  engine::Camera* camera = engine::Camera::Main();
  if (!level || !camera) return false;
  const std::vector<AItem*> loose = LooseItems(*level);
  for (std::size_t i = 0; i < loose.size(); ++i) {
    for (std::size_t j = i + 1; j < loose.size(); ++j) {
      if (!AItem::CanBeMerged(*loose[i], *loose[j])) continue;
      // The second tap comes a few frames after the first, as a quick player's would.
      const glm::vec2 first(camera->WorldToScreenPoint(loose[i]->GetTransform().Position()));
      const glm::vec2 second(camera->WorldToScreenPoint(loose[j]->GetTransform().Position()));
      Fingers().At(0, engine::InputEvent::FingerDown(kFingerA, first));
      Fingers().At(2, engine::InputEvent::FingerUp(kFingerA, first));
      Fingers().At(8, engine::InputEvent::FingerDown(kFingerB, second));
      Fingers().At(10, engine::InputEvent::FingerUp(kFingerB, second));
      ++merges;
      return true;
    }
  }
  return false;
}

bool AutoPlayer::TapNextButton() {
  Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance();
  GameDonePanel* done = ui ? ui->GetCurrentPanelAs<GameDonePanel>() : nullptr;
  engine::Button* next = done ? done->nextButton.Get() : nullptr;
  if (!next || !next->Owner().ActiveInHierarchy()) return false;
  auto* rect = next->Owner().GetComponent<engine::UiRect>();
  if (!rect) return false;
  Fingers().Tap(rect->ScreenRect().Center(), 2);
  ++levels;
  return true;
}

void RegisterAutoPlayTypes() { engine::TypeRegistry::Register<AutoPlayer>(); }
