#include "base/math/RandomHelper.h"

#include "engine/core/Random.h"

namespace Tovik::Base::RandomHelper {

float Sign() { return engine::Random::Value() >= 0.5f ? 1.0f : -1.0f; }

int SignAsInt() { return engine::Random::Value() >= 0.5f ? 1 : -1; }

float SignedRange(float min, float max) {
  // Two statements, not one product: C++ leaves the order in which operands are evaluated open, and
  // a seeded run must take the sign draw first.
  const float sign = Sign();
  return sign * engine::Random::Range(min, max);
}

bool Bool() { return engine::Random::Value() > 0.5f; }

glm::vec3 Range(glm::vec3 min, glm::vec3 max) {
  const float x = engine::Random::Range(min.x, max.x);
  const float y = engine::Random::Range(min.y, max.y);
  const float z = engine::Random::Range(min.z, max.z);
  return {x, y, z};
}

}  // namespace Tovik::Base::RandomHelper
