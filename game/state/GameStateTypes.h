// Registration of the game's phase value with the engine's field registry, so that asset files
// can name it ("type": "GameStateValue"). Call it once at start-up, before the first scene loads;
// calling it again is harmless.
#pragma once

/// Registers GameStateValue by name.
void RegisterGameStateTypes();
