/*
 * Registers GameMode and GameModeController with the engine's type registry in a single call.
 */
#include "base/modes/GameModes.h"

#include "base/modes/GameMode.h"
#include "base/modes/GameModeController.h"
#include "engine/core/TypeInfo.h"

namespace Tovik::Base {

void RegisterModeTypes() {
  engine::TypeRegistry::Register<GameMode>();
  engine::TypeRegistry::Register<GameModeController>();
}

}  // namespace Tovik::Base
