/*
 * Registers the blink effect components, and the marker component that keeps an image out of the
 * UI blink, with the engine's type registry in one call.
 */
#include "game/blink/BlinkTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/blink/BlinkFxColor.h"
#include "game/blink/BlinkFxController.h"
#include "game/blink/BlinkFxExclude.h"
#include "game/blink/BlinkFxMaterial.h"
#include "game/blink/BlinkFxUi.h"

void RegisterBlinkTypes() {
  engine::TypeRegistry::Register<BlinkFxColor>();
  engine::TypeRegistry::Register<BlinkFxMaterial>();
  engine::TypeRegistry::Register<BlinkFxUi>();
  engine::TypeRegistry::Register<BlinkFxController>();
  engine::TypeRegistry::Register<BlinkFxExclude>();
}
