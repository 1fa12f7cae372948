// The base library's typed value assets: one BaseValue<T> class per supported value type, each
// made in the editor from its asset menu entry (kAssetMenuPath) and named in files by its class
// ({"type": "IntValue"}). Colours are RGBA in four floats; quaternions are (w, x, y, z) as GLM
// keeps them and start all zero, like colours; a position and rotation starts at the origin, not
// turned. See BaseValue.h for how writes notify.
#pragma once

#include <cstdint>
#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "base/math/PositionAndRotation.h"
#include "base/values/BaseValue.h"

namespace Tovik::Base {

class BoolValue : public BaseValue<bool> {
  M3D_TYPE(BoolValue, BaseValue<bool>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/BoolValue";
};

class ColorValue : public BaseValue<glm::vec4> {
  M3D_TYPE(ColorValue, BaseValue<glm::vec4>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/ColorValue";
};

class FloatValue : public BaseValue<float> {
  M3D_TYPE(FloatValue, BaseValue<float>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/FloatValue";
};

class IntValue : public BaseValue<std::int32_t> {
  M3D_TYPE(IntValue, BaseValue<std::int32_t>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/IntValue";
};

class PositionAndRotationValue : public BaseValue<PositionAndRotation> {
  M3D_TYPE(PositionAndRotationValue, BaseValue<PositionAndRotation>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/PositionAndRotationValue";
};

class QuaternionValue : public BaseValue<glm::quat> {
  M3D_TYPE(QuaternionValue, BaseValue<glm::quat>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/QuaternionValue";
};

class StringValue : public BaseValue<std::string> {
  M3D_TYPE(StringValue, BaseValue<std::string>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/StringValue";
};

class Vector3Value : public BaseValue<glm::vec3> {
  M3D_TYPE(Vector3Value, BaseValue<glm::vec3>)
 public:
  static constexpr const char* kAssetMenuPath = "Tovik/Values/Vector3Value";
};

}  // namespace Tovik::Base
