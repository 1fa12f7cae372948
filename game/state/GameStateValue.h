// The game's observable value of its phase: a value asset (see base/values/BaseValue.h) holding a
// GameState, made in the editor from the asset menu entry kAssetMenuPath and named in files as
// {"type": "GameStateValue"}. It starts at GameState::Start. It has no listener class of its own.
#pragma once

#include "base/values/BaseValue.h"
#include "game/state/GameState.h"

class GameStateValue : public Tovik::Base::BaseValue<GameState> {
  M3D_TYPE(GameStateValue, Tovik::Base::BaseValue<GameState>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/GameStateValue";
};
