/*
 * Checks the angle, rounding and 2D rotation helpers with tables of inputs picked near the points
 * where a rule changes, such as a half turn, half steps, negative numbers and a zero direction.
 * The float and integer versions of the rounding helpers follow the same rules. Rotations are
 * judged by where they send the axes, not by their components.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "base/math/MiscMath.h"

namespace {

namespace MiscMath = Tovik::Base::MiscMath;

// Angles above 180 lose 360 once: 190 becomes -170, and 540 becomes 180. The result lies within a
// half turn only for inputs from -180 to 540; a caller with other angles has to fold them first.
TEST(MiscMathShortAngle, FoldsAnglesAbove180OnceOnly) {
  const struct {
    const char* name;
    float angle;
    float expected;
  } cases[] = {
      {"just past the half turn", 190.0f, -170.0f},
      {"the half turn itself stays", 180.0f, 180.0f},
      {"a full turn", 360.0f, 0.0f},
      {"one and a half turns fold once", 540.0f, 180.0f},
      {"a small angle stays", 45.0f, 45.0f},
      {"below minus 180 is not folded", -200.0f, -200.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MiscMath::GetShortAngle(c.angle), c.expected);
  }
}

// The value is counted in steps, rounded to a whole count with ties going to the even one, and
// scaled back: 7.5 / 5 = 1.5 becomes 2 and gives 10, and 12.5 / 5 = 2.5 also becomes 2.
TEST(MiscMathRounding, RoundToSendsHalfStepsToAnEvenCount) {
  const struct {
    const char* name;
    float f;
    float step;
    float expected;
  } cases[] = {
      {"one and a half steps become two", 7.5f, 5.0f, 10.0f},
      {"two and a half steps become two", 12.5f, 5.0f, 10.0f},
      {"2.5 to 2", 2.5f, 1.0f, 2.0f},
      {"3.5 to 4", 3.5f, 1.0f, 4.0f},
      {"-2.5 to -2", -2.5f, 1.0f, -2.0f},
      {"-3.5 to -4", -3.5f, 1.0f, -4.0f},
      {"a half step becomes zero", 0.5f, 1.0f, 0.0f},
      {"below half rounds down", 6.2f, 5.0f, 5.0f},
      {"above half rounds up", 8.0f, 5.0f, 10.0f},
      {"negative above half rounds away", -8.0f, 5.0f, -10.0f},
      {"fractional step", 1.3f, 0.5f, 1.5f},
      {"just below a half is not a half", 0.49999997f, 1.0f, 0.0f},
      {"odd whole above 2^23 stays", 8388609.0f, 1.0f, 8388609.0f},
  };
  // The last two rows would fail if rounding were done by adding 0.5 and taking the floor: in
  // float, 0.49999997 + 0.5 is already 1, and 8388609 + 0.5 becomes 8388610.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(MiscMath::RoundTo(c.f, c.step), c.expected);
  }
}

// Ties are decided on the count of steps, not on the result: -7 / 2 = -3.5 becomes -4 and gives
// -8, while 5 / 2 = 2.5 becomes 2 and gives 4.
TEST(MiscMathRounding, RoundToIntRoundsLikeRoundToWithAnIntegerStep) {
  const struct {
    const char* name;
    float f;
    int step;
    int expected;
  } cases[] = {
      {"minus three and a half steps become minus four", -7.0f, 2, -8},
      {"minus two and a half steps become minus two", -5.0f, 2, -4},
      {"two and a half steps become two", 5.0f, 2, 4},
      {"three and a half steps become four", 7.0f, 2, 8},
      {"nearest below", 11.9f, 5, 10},
      {"nearest above", 13.0f, 5, 15},
      {"step one is plain rounding", 2.5f, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MiscMath::RoundToInt(c.f, c.step), c.expected);
  }
}

// Floor goes towards minus infinity, not towards zero: -1 with step 5 gives -5, where cutting off
// the fraction would give 0.
TEST(MiscMathRounding, FloorAndCeilGoToTheStepBelowAndAbove) {
  const struct {
    const char* name;
    float f;
    int step;
    float floor;
    float ceil;
  } cases[] = {
      {"small negative", -1.0f, 5, -5.0f, 0.0f},
      {"small positive", 1.0f, 5, 0.0f, 5.0f},
      {"just below a multiple", 9.9f, 5, 5.0f, 10.0f},
      {"a multiple stays", 10.0f, 5, 10.0f, 10.0f},
      {"negative just past a multiple", -10.1f, 5, -15.0f, -10.0f},
      {"zero", 0.0f, 3, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float step = static_cast<float>(c.step);
    EXPECT_FLOAT_EQ(MiscMath::FloorTo(c.f, step), c.floor);
    EXPECT_FLOAT_EQ(MiscMath::CeilTo(c.f, step), c.ceil);
    // The expected values are whole numbers here, so the casts lose nothing and one table serves
    // both versions.
    EXPECT_EQ(MiscMath::FloorToInt(c.f, c.step), static_cast<int>(c.floor));
    EXPECT_EQ(MiscMath::CeilToInt(c.f, c.step), static_cast<int>(c.ceil));
  }
  // A fractional step fits only the float versions: 1.3 / 0.5 = 2.6 goes down to 2 steps or up to
  // 3.
  EXPECT_FLOAT_EQ(MiscMath::FloorTo(1.3f, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(MiscMath::CeilTo(1.3f, 0.5f), 1.5f);
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(MiscMathLookRotation2D, TurnsLocalUpAlongTheDirectionAboutTheZAxis) {
  const struct {
    const char* name;
    glm::vec2 direction;
    glm::vec3 up;     // where the local up axis goes
    // For a direction (x, y) of length 1 this is (y, -x), so (3, 4) divided by 5 gives (0.8,
    // -0.6).
    glm::vec3 right;  // where the local right axis goes (up x forward)
  } cases[] = {
      {"up is no turn", {0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
      {"right", {1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
      {"left", {-1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
      {"down is a half turn", {0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
      {"a long diagonal is normalised", {3.0f, 4.0f}, {0.6f, 0.8f, 0.0f}, {0.8f, -0.6f, 0.0f}},
      {"a zero direction gives no turn", {0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::quat rotation = MiscMath::LookRotation2D(c.direction);
    // A zero direction has no length to divide by, yet it must still give a valid unit rotation.
    EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-6f);
    ExpectNear(rotation * glm::vec3(0.0f, 1.0f, 0.0f), c.up);
    ExpectNear(rotation * glm::vec3(1.0f, 0.0f, 0.0f), c.right);
    // Forward must stay put. A half turn about x would also send up to down, but it would flip
    // this axis.
    ExpectNear(rotation * glm::vec3(0.0f, 0.0f, 1.0f), {0.0f, 0.0f, 1.0f});
  }
}

}  // namespace
