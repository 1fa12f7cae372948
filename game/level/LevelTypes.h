// Registration of the level classes with the field registry, so that files can name them.
#pragma once

/// Registers Level, ConfettiHat, LevelGenerator and LevelMode. Calling it again is harmless.
void RegisterLevelTypes();
