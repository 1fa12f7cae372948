// The base library's value listeners: one BaseValueListener per typed value asset, named in files
// by its class ({"type": "IntValueListener", "value": "values/score.json", "onValueChanged": [...]}).
// See BaseValueListener.h for when they forward a write.
#pragma once

#include <cstdint>
#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "base/math/PositionAndRotation.h"
#include "base/values/BaseValueListener.h"
#include "base/values/Values.h"

namespace Tovik::Base {

// Inside each class, `BaseValueListener` names its own base (the injected class name), which
// keeps the comma of the template arguments out of M3D_TYPE.

class BoolValueListener : public BaseValueListener<bool, BoolValue> {
  M3D_TYPE(BoolValueListener, BaseValueListener)
};

class ColorValueListener : public BaseValueListener<glm::vec4, ColorValue> {
  M3D_TYPE(ColorValueListener, BaseValueListener)
};

class FloatValueListener : public BaseValueListener<float, FloatValue> {
  M3D_TYPE(FloatValueListener, BaseValueListener)
};

class IntValueListener : public BaseValueListener<std::int32_t, IntValue> {
  M3D_TYPE(IntValueListener, BaseValueListener)
};

class PositionAndRotationValueListener
    : public BaseValueListener<PositionAndRotation, PositionAndRotationValue> {
  M3D_TYPE(PositionAndRotationValueListener, BaseValueListener)
};

class QuaternionValueListener : public BaseValueListener<glm::quat, QuaternionValue> {
  M3D_TYPE(QuaternionValueListener, BaseValueListener)
};

class StringValueListener : public BaseValueListener<std::string, StringValue> {
  M3D_TYPE(StringValueListener, BaseValueListener)
};

class Vector3ValueListener : public BaseValueListener<glm::vec3, Vector3Value> {
  M3D_TYPE(Vector3ValueListener, BaseValueListener)
};

}  // namespace Tovik::Base
