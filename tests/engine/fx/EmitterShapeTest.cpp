// Emitter shapes: where samples start and which way they point.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Random.h"
#include "engine/fx/EmitterShape.h"

namespace {

using engine::EmitterShape;
using engine::EmitterShapeKind;

// Draws 500 samples from each shape and checks that none leaves it, that directions have length 1,
// and that the samples come close to the edge.
TEST(EmitterShapes, SamplesStayInsideTheirShapeAndPointTheWayItSays) {
  struct Case {
    const char* name;
    EmitterShape shape;
  };
  const Case cases[] = {
      {"cone", {EmitterShapeKind::Cone, 30.0f, 2.0f, glm::vec3(1.0f)}},
      {"cone from a point", {EmitterShapeKind::Cone, 10.0f, 0.0f, glm::vec3(1.0f)}},
      {"sphere", {EmitterShapeKind::Sphere, 25.0f, 1.5f, glm::vec3(1.0f)}},
      {"box", {EmitterShapeKind::Box, 25.0f, 1.0f, glm::vec3(2.0f, 4.0f, 0.5f)}},
  };
  // A fixed seed makes the draws repeatable, so a failure can be reproduced.
  engine::Random::Seed(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EmitterShape& s = c.shape;
    // Measured in the unit that suits the shape: degrees of lean for a cone, distance from the
    // centre for a sphere, and distance along y for a box.
    float farthest = 0.0f;
    for (int i = 0; i < 500; ++i) {
      const engine::EmitterSample e = s.Sample();
      ASSERT_NEAR(glm::length(e.direction), 1.0f, 1e-4f);
      switch (s.kind) {
        case EmitterShapeKind::Cone: {
          // A cone's samples start on a flat disc at z = 0. As the direction has length 1, its z
          // part is the cosine of the lean away from the axis.
          EXPECT_FLOAT_EQ(e.position.z, 0.0f);
          const float r = glm::length(glm::vec2(e.position));
          EXPECT_LE(r, s.radius + 1e-4f);
          // The lean grows with the distance from the axis, up to the angle at the rim.
          EXPECT_LE(glm::degrees(std::acos(e.direction.z)), s.angle + 1e-2f);
          farthest = std::max(farthest, glm::degrees(std::acos(e.direction.z)));
          break;
        }
        case EmitterShapeKind::Sphere:
          EXPECT_LE(glm::length(e.position), s.radius + 1e-4f);
          // Very near the centre, the outward direction is too poorly defined to compare, so such
          // samples are left out.
          if (glm::length(e.position) > 1e-3f) {
            EXPECT_GT(glm::dot(glm::normalize(e.position), e.direction), 0.999f);
          }
          farthest = std::max(farthest, glm::length(e.position));
          break;
        case EmitterShapeKind::Box:
          EXPECT_LE(std::abs(e.position.x), s.size.x * 0.5f);
          EXPECT_LE(std::abs(e.position.y), s.size.y * 0.5f);
          EXPECT_LE(std::abs(e.position.z), s.size.z * 0.5f);
          // A box does not spread its samples: each points exactly along +z.
          EXPECT_EQ(e.direction, glm::vec3(0, 0, 1));
          farthest = std::max(farthest, std::abs(e.position.y));
          break;
      }
    }
    // The samples fill the shape out to its edge rather than bunching at the centre.
    const float edge = s.kind == EmitterShapeKind::Cone     ? s.angle
                       : s.kind == EmitterShapeKind::Sphere ? s.radius
                                                            : s.size.y * 0.5f;
    // The limits are 27 of 30 degrees for the first cone, 9 of 10 for the one from a point, 1.35
    // of 1.5 for the sphere, and 1.8 of 2 for the box.
    EXPECT_GT(farthest, edge * 0.9f);
  }
}

}  // namespace
