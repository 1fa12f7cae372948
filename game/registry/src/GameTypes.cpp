#include "game/registry/GameTypes.h"

#include "base/modes/GameModes.h"
#include "base/singletons/TovikGlobal.h"
#include "engine/core/TypeInfo.h"
#include "game/level/LevelMode.h"
#include "game/main/Main.h"
#include "game/settings/Variables.h"

void RegisterGameTypes() {
  Tovik::Base::RegisterModeTypes();
  engine::TypeRegistry::Register<Tovik::Base::TovikGlobal>();
  engine::TypeRegistry::Register<Variables>();
  engine::TypeRegistry::Register<TestVariables>();
  engine::TypeRegistry::Register<Main>();
  engine::TypeRegistry::Register<LevelMode>();
}
