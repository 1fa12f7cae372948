// Numerical calculus on the engine's keyframed curves: the slope at a point, a sampled derivative
// turned back into a curve, the trapezoidal integral over an interval and the curve's time span.
//
// These helpers stand at the top level, outside Tovik::Base, so that game code reaches them as
// AnimationCurveExtensions::Integrate(curve) without a using line. All arithmetic is in 32-bit
// floats. Slopes are difference quotients over Delta on each side of the point, cut to one side
// where the point lies within Delta of the range's end. GetPointSlopes and Derivative sample at
// the normalised times i / resolution for i = 0 .. resolution - 1, whatever the curve's own time
// range: they serve curves that run from time 0 to 1, and never sample time 1 itself.
// A curve without keys has no first or last key: the helpers that need one log an error and
// return 0. Nothing here changes the curve it is given.
#pragma once

#include <cstddef>
#include <iterator>

#include "engine/curves/Curve.h"

namespace AnimationCurveExtensions {

/// Half the width of the difference quotient of Differentiate.
inline constexpr float Delta = 0.000001f;

/// The slope at x, with both sample points kept inside [xMin, xMax]; the curve is read at the lower
/// point first. An empty range (xMin == xMax == x) divides 0 by 0 and gives NaN.
float Differentiate(const engine::Curve& curve, float x, float xMin, float xMax);
/// The slope at x, with the sample points kept between the times of the first and last keys; logs
/// an error and returns 0 for a curve without keys.
float Differentiate(const engine::Curve& curve, float x);

/// The lazy sequence of GetPointSlopes: each slope is computed when the iteration reaches it, and
/// every new iteration reads the curve afresh. It refers to the curve, which must outlive it.
class PointSlopes {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = float;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = float;

    Iterator() = default;
    Iterator(const engine::Curve* curve, int resolution, int index)
        : curve_(curve), resolution_(resolution), index_(index) {}

    /// The slope at time index / resolution.
    float operator*() const;
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const engine::Curve* curve_ = nullptr;
    int resolution_ = 0;
    int index_ = 0;
  };

  /// The slopes of curve at resolution evenly spaced normalised times; none when resolution <= 0.
  PointSlopes(const engine::Curve& curve, int resolution) : curve_(&curve), resolution_(resolution) {}

  /// Starts a new iteration from the first slope.
  Iterator begin() const { return {curve_, resolution_, 0}; }
  Iterator end() const { return {curve_, resolution_, Count()}; }
  /// How many slopes an iteration yields.
  int Count() const { return resolution_ > 0 ? resolution_ : 0; }

 private:
  const engine::Curve* curve_;
  int resolution_;
};

/// The slopes Differentiate(curve, i / resolution) for i = 0 .. resolution - 1, computed lazily.
PointSlopes GetPointSlopes(const engine::Curve& curve, int resolution);

/// A new curve approximating the slope of curve: one key per point slope (time i / resolution), the
/// points thinned by line simplification with tolerance smoothing when smoothing > 0, every key's
/// tangents then smoothed with weight 0. With resolution <= 0 the result has no keys.
engine::Curve Derivative(const engine::Curve& curve, int resolution = 100, float smoothing = 0.05f);

/// The composite trapezoidal integral from xStart to xEnd in sliceCount equal slices (negative when
/// xEnd < xStart). sliceCount must be at least 1: 0 divides by zero and is not checked.
float Integrate(const engine::Curve& curve, float xStart = 0.0f, float xEnd = 1.0f, int sliceCount = 100);

/// Time of the last key minus time of the first; logs an error and returns 0 without keys.
float GetDuration(const engine::Curve& ac);
/// Time of the last key; logs an error and returns 0 without keys.
float GetMaxTime(const engine::Curve& ac);
/// Time of the first key; logs an error and returns 0 without keys.
float GetMinTime(const engine::Curve& ac);

}  // namespace AnimationCurveExtensions
