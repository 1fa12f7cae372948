/*
 * Shown when a level is done: a click on its next button becomes a NextLevelEvent on the bus, so
 * the panel needs no knowledge of who loads the level.
 */
#include "game/panels/GameDonePanel.h"

#include "base/bus/CentralBus.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/touch/Touch.h"
#include "game/events/GameEvents.h"

void GameDonePanel::Describe(engine::TypeBuilder<GameDonePanel>& type) {
  type.Field("nextButton", &GameDonePanel::nextButton);
}

// Null, with an error logged, when no button is assigned; OnCreate then attaches no listener.
engine::BindableEvent<>* GameDonePanel::OnNextClicked() const {
  engine::Button* button = nextButton.Get();
  if (!button) {
    engine::Log::Error("GameDonePanel::OnNextClicked(): " + Owner().Name() + " has no next button");
    return nullptr;
  }
  return &button->onClick;
}

void GameDonePanel::OnCreate() {
  if (engine::BindableEvent<>* clicked = OnNextClicked())
    clicked->AddListener(this, &GameDonePanel::NextClicked);
}

void GameDonePanel::OnEnable() {
  BasePanel::OnEnable();
  engine::World* world = Owner().GetWorld();
  // Touches still under way are cancelled as the panel comes up, so they do not carry on behind
  // it.
  if (engine::Touch* touch = world ? world->FindService<engine::Touch>() : nullptr) touch->CancelTouches();
}

void GameDonePanel::NextClicked() { Tovik::Base::CentralBus::Raise(NextLevelEvent{}); }
