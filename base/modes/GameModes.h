// Registration of the game-mode classes with the engine's field registry, so that scene files can
// name them ("type": "GameModeController"). Call it once at start-up, before the first scene loads;
// calling it again is harmless. Concrete modes register themselves in their own module.
#pragma once

namespace Tovik::Base {

/// Registers GameMode and GameModeController by name.
void RegisterModeTypes();

}  // namespace Tovik::Base
