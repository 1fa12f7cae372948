// A game mode: a component that owns one phase of the application (the game has one, the level
// mode), switched on and off by the scene's GameModeController.
//
// Entering a mode enables its component and activates its scene object; exiting it takes off
// every bindable-event listener the mode added through AddAutoEventListener or
// AddUniqueAutoEventListener (in the order added), then disables the component and deactivates
// the object. The controller exits every mode when it registers them, so a mode starts disabled
// and inactive and is first created by the engine when it is first entered.
//
// Derived modes declare themselves with M3D_TYPE(Class, Tovik::Base::GameMode), override the four
// steps of IGameMode and call the base step first (GameMode::OnEnter(), then their own entering).
// OnEnter and OnExit are the mode's own steps, separate from the component hooks OnEnable and
// OnDisable that the engine runs as a result of them. Main thread only.
#pragma once

#include <vector>

#include "base/modes/AutoEventHandler.h"
#include "base/modes/IGameMode.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace Tovik::Base {

class GameModeController;

class GameMode : public engine::Component, public IGameMode {
  M3D_TYPE(GameMode, engine::Component)

 public:
  /// Stores the controller and starts an empty list of listener records.
  void Init(GameModeController& controller) override;
  /// Enables this component and activates its scene object.
  void OnEnter() override;
  /// Removes this mode's listeners, then disables this component and deactivates its scene object.
  void OnExit() override;
  /// Does nothing here; derived modes override it to start their phase over.
  void OnReset() override {}

  /// The records of the listeners this mode added and has not yet removed, in the order added.
  const std::vector<AutoEventHandler>& AutoEventHandlers() const { return autoEventHandlers_; }

 protected:
  /// Adds `callback` to `bindableEvent` and records it for removal when the mode is exited. Give
  /// `eventOwner` (the component holding the event) when it may be destroyed before that.
  void AddAutoEventListener(engine::BindableEvent<>& bindableEvent, engine::Delegate<> callback,
                            const engine::Object* eventOwner = nullptr);
  /// As AddAutoEventListener, unless an equal record (same event, equal callback) is held already,
  /// in which case nothing happens.
  void AddUniqueAutoEventListener(engine::BindableEvent<>& bindableEvent, engine::Delegate<> callback,
                                  const engine::Object* eventOwner = nullptr);

  /// The controller that registered this mode (empty before Init).
  engine::Ref<GameModeController> controller;

 private:
  void RemoveAllAutoEventListeners();

  std::vector<AutoEventHandler> autoEventHandlers_;
};

}  // namespace Tovik::Base
