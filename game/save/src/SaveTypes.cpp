/*
 * Hands the save component's class to the engine's type registry.
 */
#include "game/save/SaveTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/save/SaveGameManager.h"

void RegisterSaveTypes() { engine::TypeRegistry::Register<SaveGameManager>(); }
