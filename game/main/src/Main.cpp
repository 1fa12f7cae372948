#include "game/main/Main.h"

#include "base/modes/GameModeController.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/core/Time.h"
#include "game/level/LevelMode.h"

void Main::Describe(engine::TypeBuilder<Main>& type) {
  type.Field("variables", &Main::variables);
  type.Field("testVariables", &Main::testVariables);
  type.Method("NoFunction", &Main::NoFunction);
}

Tovik::Base::GameModeController* Main::GameController() const { return gameController.Get(); }

void Main::OnAwake() {
  Singleton<Main>::OnAwake();
  engine::Time::SetTargetFrameRate(60);
  gameController = engine::Ref<Tovik::Base::GameModeController>(Owner().GetComponent<Tovik::Base::GameModeController>());
}

void Main::OnStart() {
  if (auto* controller = gameController.Get()) {
    controller->GoTo<LevelMode>();
  } else {
    engine::Log::Error("Main::OnStart(): " + Owner().Name() + " has no GameModeController");
  }
}

void Main::NoFunction() { engine::Haptics::Vibrate(); }
