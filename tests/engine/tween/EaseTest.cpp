// Eases: fixed ends and known values between them.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

// Calls engine::Evaluate directly, with no test world or clock, and checks what it returns. One
// test sweeps the enum for exact ends, a table pins values between them, and the last two cover
// times outside 0 to 1 and the default ease that a tween uses when none is set.
TEST(EaseValues, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Casting to int covers an ease only while its value lies between Linear and InOutBounce. One
  // added after InOutBounce is not tested until this bound moves.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    // The ends are compared exactly, with no tolerance. A curve such as 1 - 2^(-10t) gives about
    // 0.999 at t = 1, so it has to return 1 there by a case of its own.
    EXPECT_EQ(engine::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f);
  }
}

TEST(EaseValues, MatchKnownValuesBetweenTheEnds) {
  struct Case {
    const char* name;
    Ease ease;
    float t;
    float expected;
  };
  // Worked out by hand from each curve's formula.
  const Case cases[] = {
      {"linear", Ease::Linear, 0.25f, 0.25f},
      {"in sine", Ease::InSine, 0.5f, 0.29289322f},    // 1 - cos(45 deg)
      {"out sine", Ease::OutSine, 0.5f, 0.70710678f},  // sin(45 deg)
      {"in-out sine", Ease::InOutSine, 0.5f, 0.5f},
      {"in-out sine quarter", Ease::InOutSine, 0.25f, 0.14644661f},
      {"in quad", Ease::InQuad, 0.5f, 0.25f},
      {"out quad", Ease::OutQuad, 0.5f, 0.75f},
      {"in-out quad", Ease::InOutQuad, 0.5f, 0.5f},
      {"in-out quad quarter", Ease::InOutQuad, 0.25f, 0.125f},
      {"in cubic", Ease::InCubic, 0.5f, 0.125f},
      {"out cubic", Ease::OutCubic, 0.5f, 0.875f},
      {"in-out cubic", Ease::InOutCubic, 0.5f, 0.5f},
      {"in-out cubic three quarters", Ease::InOutCubic, 0.75f, 0.9375f},
      {"in quart", Ease::InQuart, 0.5f, 0.0625f},
      {"out quart", Ease::OutQuart, 0.5f, 0.9375f},
      {"in-out quart", Ease::InOutQuart, 0.5f, 0.5f},
      {"in quint", Ease::InQuint, 0.5f, 0.03125f},
      {"out quint", Ease::OutQuint, 0.5f, 0.96875f},
      {"in-out quint", Ease::InOutQuint, 0.5f, 0.5f},
      {"in expo", Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
      {"out expo", Ease::OutExpo, 0.5f, 0.96875f},
      {"in-out expo", Ease::InOutExpo, 0.5f, 0.5f},
      {"in circ", Ease::InCirc, 0.5f, 0.13397460f},  // 1 - sqrt(3/4)
      {"out circ", Ease::OutCirc, 0.5f, 0.86602540f},
      {"in-out circ", Ease::InOutCirc, 0.5f, 0.5f},
      {"in back dips below zero", Ease::InBack, 0.5f, -0.08769750f},
      {"out back overshoots", Ease::OutBack, 0.5f, 1.08769750f},
      {"in-out back", Ease::InOutBack, 0.5f, 0.5f},
      {"in elastic", Ease::InElastic, 0.5f, -0.015625f},
      {"out elastic", Ease::OutElastic, 0.5f, 1.015625f},
      {"in-out elastic", Ease::InOutElastic, 0.5f, 0.5f},
      {"out bounce", Ease::OutBounce, 0.5f, 0.765625f},
      {"in bounce", Ease::InBounce, 0.5f, 0.234375f},
      {"in-out bounce", Ease::InOutBounce, 0.5f, 0.5f},
      {"out bounce first landing", Ease::OutBounce, 1.0f / 2.75f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tolerance absorbs float rounding. For InBack at 0.5 the sum is 2.70158 * 0.125 - 1.70158
    // * 0.25 = -0.0876975.
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseValues, ClampTimeOutsideTheTween) {
  // Without the clamp the OutBack formula would give about -4.29 at t = -0.5, far from the start
  // value.
  EXPECT_EQ(engine::Evaluate(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(engine::Evaluate(Ease::InElastic, 2.0f), 1.0f);
}

TEST(EaseValues, DefaultIsOutQuad) { EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad); }

}  // namespace
