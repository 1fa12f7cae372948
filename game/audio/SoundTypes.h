// Registration of the game's sound classes with the field registry.
#pragma once

/// Registers GameSounds, which the game scene names. Calling it again is harmless.
void RegisterSoundTypes();
