// The level mode: the game's one mode, which sets up and restarts levels. For now it only enters
// and exits like any mode; the level flow joins it later.
#pragma once

#include "base/modes/GameMode.h"

class LevelMode : public Tovik::Base::GameMode {
  M3D_TYPE(LevelMode, Tovik::Base::GameMode)
};
