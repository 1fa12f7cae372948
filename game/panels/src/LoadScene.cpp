/*
 * Starts loading the game scene in the background and shows how far it has come on a bar, from a
 * routine that wakes once per frame. A missing bar image does not stop the load.
 */
#include "game/panels/LoadScene.h"

#include "engine/assets/SceneLoad.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void LoadScene::Describe(engine::TypeBuilder<LoadScene>& type) { type.Field("barFill", &LoadScene::barFill); }

void LoadScene::OnStart() {
  if (!barFill) {
    engine::Log::Error("LoadScene::OnStart(): " + Owner().Name() +
                       " has no bar image; loading without a bar");
  }
  StartRoutine(LoadGameScene());
}

engine::Routine LoadScene::LoadGameScene() {
  engine::SceneLoad load = engine::LoadSceneAsync(kGameScene);
  if (!load) co_return;  // the load logged why it could not start
  // Failure ends the loop too; otherwise a failed load would keep the routine waiting forever.
  while (!load.IsDone() && !load.Failed()) {
    if (engine::Image* bar = barFill.Get()) bar->SetFillAmount(load.Progress());
    co_await engine::NextFrame();
  }
}
