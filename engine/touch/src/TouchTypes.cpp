/*
 * Puts the five touch types into the type registry through one function, so a further type here
 * needs its own line before this call registers it.
 */
#include "engine/touch/TouchTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/touch/FingerBacking.h"
#include "engine/touch/FingerSelector.h"
#include "engine/touch/FingerTap.h"
#include "engine/touch/SelectableByFinger.h"
#include "engine/touch/TouchSettings.h"

namespace engine {

void RegisterTouchTypes() {
  TypeRegistry::Register<TouchSettings>();
  TypeRegistry::Register<SelectableByFinger>();
  TypeRegistry::Register<FingerBacking>();
  TypeRegistry::Register<FingerSelector>();
  TypeRegistry::Register<FingerTap>();
}

}  // namespace engine
