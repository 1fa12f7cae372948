/*
 * Enters eight value types and their eight matching listener types in the engine's type registry,
 * one explicit call per type, so a new value type needs a line in both groups to be registered
 * here.
 */
#include "base/values/ValueTypes.h"

#include "base/values/ValueListeners.h"
#include "base/values/Values.h"
#include "engine/core/TypeInfo.h"

namespace Tovik::Base {

void RegisterValueTypes() {
  using engine::TypeRegistry;
  TypeRegistry::Register<BoolValue>();
  TypeRegistry::Register<ColorValue>();
  TypeRegistry::Register<FloatValue>();
  TypeRegistry::Register<IntValue>();
  TypeRegistry::Register<PositionAndRotationValue>();
  TypeRegistry::Register<QuaternionValue>();
  TypeRegistry::Register<StringValue>();
  TypeRegistry::Register<Vector3Value>();
  // The listeners follow the same order as their values above, so a missing partner shows up.
  TypeRegistry::Register<BoolValueListener>();
  TypeRegistry::Register<ColorValueListener>();
  TypeRegistry::Register<FloatValueListener>();
  TypeRegistry::Register<IntValueListener>();
  TypeRegistry::Register<PositionAndRotationValueListener>();
  TypeRegistry::Register<QuaternionValueListener>();
  TypeRegistry::Register<StringValueListener>();
  TypeRegistry::Register<Vector3ValueListener>();
}

}  // namespace Tovik::Base
