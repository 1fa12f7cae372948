// Registration of the save game's classes with the field registry.
#pragma once

/// Registers SaveGameManager, the component that the game scene names. Calling it again is harmless.
void RegisterSaveTypes();
