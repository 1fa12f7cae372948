// Registration of the game's vibration classes with the field registry.
#pragma once

/// Registers GameHaptics, which the game scene names. Calling it again is harmless.
void RegisterHapticsTypes();
