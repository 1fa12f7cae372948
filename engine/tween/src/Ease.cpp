/*
 * Computes the ease curves in double precision from a few "in" shapes on 0..1: Out mirrors a shape
 * and InOut joins it to its mirror, so most families need a single formula. Evaluate clamps the
 * time, picks the curve and pins both ends to exactly 0 and 1. Two families differ: elastic in-out
 * has its own formula, and bounce is written as an "out" shape from which the "in" shape is
 * mirrored. Nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kPi = 3.14159265358979323846;
// Overshoot of the back eases: about 10 % past the goal.
constexpr double kBack = 1.70158;
// InOut halves the height of its shape, so the constant is raised to about 2.595; the dip of about
// 20 % then comes out near 10 %.
constexpr double kBackInOut = kBack * 1.525;

// An in ease mirrored: slow at the end.
template <class In>
double Out(In in, double t) {
  // For a squared shape, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375, ahead of the even pace.
  return 1.0 - in(1.0 - t);
}

// The in ease over the first half, its mirror over the second.
template <class In>
double InOut(In in, double t) {
  // The halves meet at 0.5 because in(1) is 1. For a squared shape, t = 0.25 gives 0.125 and t =
  // 0.75 gives 0.875.
  return t < 0.5 ? in(2.0 * t) / 2.0 : 1.0 - in(2.0 - 2.0 * t) / 2.0;
}

double Sine(double t) { return 1.0 - std::cos(t * kPi / 2.0); }
// The power alone gives 2^-10, about 0.001, at 0, hence the separate zero.
double Expo(double t) { return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0); }
// The max keeps the root's argument from dropping below zero, which would give NaN.
double Circ(double t) { return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t)); }
double Back(double t) { return (kBack + 1.0) * t * t * t - kBack * t * t; }
double BackForInOut(double t) { return (kBackInOut + 1.0) * t * t * t - kBackInOut * t * t; }

double Elastic(double t) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  // The swing grows from 2^-10 to 1 while the sine repeats every 0.3 of the time; at t = 1 the
  // sine is -1, so the curve arrives at 1.
  return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * (2.0 * kPi / 3.0));
}

double ElasticInOut(double t) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  // The wave repeats every 4.5 / 20 = 0.225 of the time, slower than the 0.15 that InOut(Elastic)
  // would give. Both branches reach 0.5 at the middle.
  const double c = 2.0 * kPi / 4.5;
  if (t < 0.5) return -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0;
  return std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c) / 2.0 + 1.0;
}

// Four falling arcs of a ball, each lower than the last.
double BounceOut(double t) {
  // n is d squared, so the first arc reaches exactly 1 at t = 1 / d. Each later arc is centred on
  // its shifted zero, and its added constant is its lowest point.
  const double n = 7.5625, d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}
double BounceIn(double t) { return 1.0 - BounceOut(1.0 - t); }

auto Power(int n) {
  return [n](double t) { return std::pow(t, n); };
}
}  // namespace

float Evaluate(Ease ease, float fraction) {
  double t = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
  double v = t;
  switch (ease) {
    case Ease::Linear:
      v = t;
      break;
    case Ease::InSine:
      v = Sine(t);
      break;
    case Ease::OutSine:
      v = Out(Sine, t);
      break;
    case Ease::InOutSine:
      v = InOut(Sine, t);
      break;
    case Ease::InQuad:
      v = Power(2)(t);
      break;
    case Ease::OutQuad:
      v = Out(Power(2), t);
      break;
    case Ease::InOutQuad:
      v = InOut(Power(2), t);
      break;
    case Ease::InCubic:
      v = Power(3)(t);
      break;
    case Ease::OutCubic:
      v = Out(Power(3), t);
      break;
    case Ease::InOutCubic:
      v = InOut(Power(3), t);
      break;
    case Ease::InQuart:
      v = Power(4)(t);
      break;
    case Ease::OutQuart:
      v = Out(Power(4), t);
      break;
    case Ease::InOutQuart:
      v = InOut(Power(4), t);
      break;
    case Ease::InQuint:
      v = Power(5)(t);
      break;
    case Ease::OutQuint:
      v = Out(Power(5), t);
      break;
    case Ease::InOutQuint:
      v = InOut(Power(5), t);
      break;
    case Ease::InExpo:
      v = Expo(t);
      break;
    case Ease::OutExpo:
      v = t >= 1.0 ? 1.0 : Out(Expo, t);
      break;
    case Ease::InOutExpo:
      v = InOut(Expo, t);
      break;
    case Ease::InCirc:
      v = Circ(t);
      break;
    case Ease::OutCirc:
      v = Out(Circ, t);
      break;
    case Ease::InOutCirc:
      v = InOut(Circ, t);
      break;
    case Ease::InBack:
      v = Back(t);
      break;
    case Ease::OutBack:
      v = Out(Back, t);
      break;
    case Ease::InOutBack:
      v = InOut(BackForInOut, t);
      break;
    case Ease::InElastic:
      v = Elastic(t);
      break;
    case Ease::OutElastic:
      v = Out(Elastic, t);
      break;
    case Ease::InOutElastic:
      v = ElasticInOut(t);
      break;
    case Ease::InBounce:
      v = BounceIn(t);
      break;
    case Ease::OutBounce:
      v = BounceOut(t);
      break;
    case Ease::InOutBounce:
      v = InOut(BounceIn, t);
      break;
  }
  // Exact ends, whatever the rounding of the formulas.
  if (t <= 0.0) return 0.0f;
  if (t >= 1.0) return 1.0f;
  return static_cast<float>(v);
}

}  // namespace engine
