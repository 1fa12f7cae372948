/*
 * Hands the observable phase value's class to the type registry.
 */
#include "game/state/GameStateTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/state/GameStateValue.h"

void RegisterGameStateTypes() { engine::TypeRegistry::Register<GameStateValue>(); }
