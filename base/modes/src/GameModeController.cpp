/*
 * Keeps one game mode per class and switches between them by class. OnCreate turns gameModeList
 * into a map keyed by type, and GoTo looks its target up there through Find. No mode is current
 * until the first GoTo that finds its target.
 */
#include "base/modes/GameModeController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Tovik::Base {

void GameModeController::Describe(engine::TypeBuilder<GameModeController>& type) {
  type.Field("gameModeList", &GameModeController::gameModeList);
}

void GameModeController::OnCreate() {
  gameModes_.clear();
  currentGameMode_.Reset();
  for (std::size_t i = 0; i < gameModeList.size(); ++i) {
    GameMode* mode = gameModeList[i].Get();
    if (!mode) {
      engine::Log::Error("GameModeController::OnCreate(): entry " + std::to_string(i) +
                         " of gameModeList on " + Owner().Name() + " is empty; it is skipped");
      continue;
    }
    // The key is the object's dynamic class, so a lookup by one of its base classes does not find
    // it.
    const bool added = gameModes_.try_emplace(std::type_index(typeid(*mode)), mode).second;
    if (!added) {
      engine::Log::Error(
          "GameModeController::OnCreate(): a second game mode of class " + mode->Type().name + " (on " +
          mode->Owner().Name() +
          ") cannot be registered; it and the modes after it in gameModeList stay unregistered");
      return;
    }
    // Each mode is exited right after its Init, so it waits in its left state until GoTo enters
    // it.
    mode->Init(*this);
    mode->OnExit();
  }
}

GameMode* GameModeController::Find(std::type_index type) const {
  auto it = gameModes_.find(type);
  return it == gameModes_.end() ? nullptr : it->second.Get();
}

void GameModeController::GoTo(std::type_index type) {
  GameMode* next = Find(type);
  if (!next) return;
  GameMode* current = currentGameMode_.Get();
  // Going to the mode that is already current only resets it, without OnExit or OnEnter.
  if (next == current) {
    next->OnReset();
    return;
  }
  // The new mode comes up before the old one goes down, so its set-up sees the old mode active.
  next->OnEnter();
  if (current) current->OnExit();
  currentGameMode_ = engine::Ref<GameMode>(next);
}

}  // namespace Tovik::Base
