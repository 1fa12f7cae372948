/*
 * Adds the vibration component to the engine's type registry.
 */
#include "game/haptics/HapticsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/haptics/GameHaptics.h"

void RegisterHapticsTypes() { engine::TypeRegistry::Register<GameHaptics>(); }
