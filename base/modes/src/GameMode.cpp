#include "base/modes/GameMode.h"

#include <algorithm>
#include <utility>

#include "base/modes/GameModeController.h"
#include "engine/core/SceneObject.h"

namespace Tovik::Base {

void GameMode::Init(GameModeController& owningController) {
  controller = engine::Ref<GameModeController>(&owningController);
  autoEventHandlers_.clear();
}

void GameMode::OnEnter() {
  SetEnabled(true);
  Owner().SetActive(true);
}

void GameMode::OnExit() {
  RemoveAllAutoEventListeners();
  SetEnabled(false);
  Owner().SetActive(false);
}

void GameMode::AddAutoEventListener(engine::BindableEvent<>& bindableEvent, engine::Delegate<> callback,
                                    const engine::Object* eventOwner) {
  autoEventHandlers_.emplace_back(bindableEvent, callback, eventOwner);
  bindableEvent.AddListener(std::move(callback));
}

void GameMode::AddUniqueAutoEventListener(engine::BindableEvent<>& bindableEvent, engine::Delegate<> callback,
                                          const engine::Object* eventOwner) {
  const AutoEventHandler candidate(bindableEvent, callback, eventOwner);
  // A record whose event died cannot be the same event, even if a new one took its address.
  const bool held = std::any_of(autoEventHandlers_.begin(), autoEventHandlers_.end(), [&](const AutoEventHandler& record) {
    return record == candidate && record.EventIsAlive();
  });
  if (held) return;
  AddAutoEventListener(bindableEvent, std::move(callback), eventOwner);
}

void GameMode::RemoveAllAutoEventListeners() {
  // Taken out first, so a listener added while removing (from a disable hook) is kept for next time.
  std::vector<AutoEventHandler> records = std::move(autoEventHandlers_);
  autoEventHandlers_.clear();
  for (const AutoEventHandler& record : records) {
    if (record.EventIsAlive()) record.BindableEvent().RemoveListener(record.Callback());
  }
}

}  // namespace Tovik::Base
