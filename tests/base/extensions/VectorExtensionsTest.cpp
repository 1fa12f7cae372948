/*
 * Checks that the component helpers return a changed copy of a 2D or 3D vector, that the length
 * helper works in x and y, and that the plane helpers map between 2D vectors and x and z.
 */
#include <gtest/gtest.h>

#include "base/extensions/VectorExtensions.h"

namespace {

namespace Vectors = Tovik::Base::VectorExtensions;

TEST(VectorComponents, ReplaceOneComponentAndKeepTheOthers) {
  const glm::vec3 v(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(Vectors::WithX(v, 9.0f), glm::vec3(9.0f, 2.0f, 3.0f));
  EXPECT_EQ(Vectors::WithY(v, 9.0f), glm::vec3(1.0f, 9.0f, 3.0f));
  EXPECT_EQ(Vectors::WithZ(v, 9.0f), glm::vec3(1.0f, 2.0f, 9.0f));
  const glm::vec2 w(4.0f, 5.0f);
  EXPECT_EQ(Vectors::WithX(w, -1.0f), glm::vec2(-1.0f, 5.0f));
  EXPECT_EQ(Vectors::WithY(w, -1.0f), glm::vec2(4.0f, -1.0f));
}

TEST(VectorPlanes, GroundPlaneRoundTripAndLengthInXY) {
  const glm::vec3 v(3.0f, -4.0f, 12.0f);
  // 9 + 16 = 25 gives exactly 5; counting z as well would give 13.
  EXPECT_EQ(Vectors::MagnitudeXY(v), 5.0f) << "z plays no part";
  EXPECT_EQ(Vectors::Vector2XZ(v), glm::vec2(3.0f, 12.0f));
  EXPECT_EQ(Vectors::Vector3XZ(glm::vec2(3.0f, 12.0f), 7.0f), glm::vec3(3.0f, 7.0f, 12.0f));
}

}  // namespace
