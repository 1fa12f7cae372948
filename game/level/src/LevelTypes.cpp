/*
 * Registers this folder's scene and data types with the engine's type registry, each under its own
 * C++ type.
 */
#include "game/level/LevelTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/level/ConfettiHat.h"
#include "game/level/Level.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelMode.h"

void RegisterLevelTypes() {
  engine::TypeRegistry::Register<ConfettiHat>();
  engine::TypeRegistry::Register<Level>();
  engine::TypeRegistry::Register<LevelGenerator>();
  engine::TypeRegistry::Register<LevelMode>();
}
