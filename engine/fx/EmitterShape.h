// Emitter shapes: where a new particle starts and which way it flies, in the emitter's own space.
//
// The shape sits at the particle system's object, turned and scaled with it:
//   Cone    particles start on a disc of `radius` across the object's forward axis (+z) and fly
//           forwards, spreading outwards up to `angle` degrees from +z at the disc's rim (a radius
//           of 0 gives a point with directions anywhere inside the cone).
//   Sphere  particles start anywhere inside a ball of `radius` and fly outwards from its centre.
//   Box     particles start anywhere inside a box of `size` centred on the object and fly along +z.
// Points are drawn from the engine's global random generator.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"

namespace engine {

enum class EmitterShapeKind { Cone, Sphere, Box };

template <>
struct EnumNames<EmitterShapeKind> {
  static std::vector<std::string_view> Names() { return {"cone", "sphere", "box"}; }
};

/// A new particle's start, in the emitter's local space; direction has unit length.
struct EmitterSample {
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

struct EmitterShape {
  M3D_RECORD(EmitterShape)
  static void Describe(TypeBuilder<EmitterShape>& type);

  EmitterShapeKind kind = EmitterShapeKind::Cone;
  float angle = 25.0f;   // cone: degrees from +z at the rim, 0 to 89
  float radius = 1.0f;   // cone: disc radius; sphere: ball radius (metres)
  glm::vec3 size{1.0f};  // box: edge lengths (metres)

  /// One random start point and direction.
  EmitterSample Sample() const;
};

}  // namespace engine
