/*
 * Hands out the retry button's click event for other code to listen to; the panel itself attaches
 * nothing to it.
 */
#include "game/panels/GameOverPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void GameOverPanel::Describe(engine::TypeBuilder<GameOverPanel>& type) {
  type.Field("retryButton", &GameOverPanel::retryButton);
}

// Callers must check for null, returned when no button is assigned.
engine::BindableEvent<>* GameOverPanel::OnRetryClicked() const {
  engine::Button* button = retryButton.Get();
  if (!button) {
    engine::Log::Error("GameOverPanel::OnRetryClicked(): " + Owner().Name() + " has no retry button");
    return nullptr;
  }
  return &button->onClick;
}
