// Registration of every class that the game's files name by type.
#pragma once

/// Registers the engine's, the base library's and the game's loadable classes. Call once at
/// start-up, before the first scene loads; calling it again is harmless.
void RegisterGameTypes();
