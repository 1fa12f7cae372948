// Eases: the shape of a tween's change over its time.
//
// An ease maps the fraction of a tween's time that has passed (0 to 1) to the fraction of the
// change that is applied. Every ease gives 0 at 0 and 1 at 1; between them "in" eases start slow,
// "out" eases end slow and "in-out" eases do both, and the in-out ones pass 0.5 at 0.5. Back and
// elastic eases overshoot (the result leaves 0..1 for a while), bounce eases touch the goal
// several times before they settle. Out-quad is the default ease of every new tween.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The ease a tween has until it is given another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased fraction of the change at time fraction t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace engine
