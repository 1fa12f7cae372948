/*
 * Derives slopes, a derivative curve and an integral from Curve::Evaluate samples. PointSlopes
 * calls the two-argument Differentiate, which takes its range from the end keys and hands over to
 * the four-argument one; Derivative gathers those slopes as points, thins them if asked and makes
 * them keys.
 */
#include "base/curves/AnimationCurveExtensions.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/curves/SimplifyLine.h"

namespace AnimationCurveExtensions {
namespace {

// The engine's Key() on an empty curve would log its own index error; name the helper instead.
bool HasKeys(const engine::Curve& curve, std::string_view function) {
  if (curve.KeyCount() > 0) return true;
  engine::Log::Error(std::string("AnimationCurveExtensions::") + std::string(function) +
                     "(): the curve has no keys");
  return false;
}

float SampleTime(int index, int resolution) {
  // The casts prevent integer division, which would give 0 for 25 / 100 instead of 0.25.
  return static_cast<float>(index) / static_cast<float>(resolution);
}

}  // namespace

float Differentiate(const engine::Curve& curve, float x, float xMin, float xMax) {
  float lower = x - Delta;
  if (lower < xMin) lower = xMin;
  float upper = x + Delta;
  if (upper > xMax) upper = xMax;
  const float lowerValue = curve.Evaluate(lower);
  const float upperValue = curve.Evaluate(upper);
  // Dividing by the clamped width keeps one-sided slopes right: at x = 0 in the range 0 to 1, the
  // width is Delta, not twice Delta.
  return (upperValue - lowerValue) / (upper - lower);
}

float Differentiate(const engine::Curve& curve, float x) {
  if (!HasKeys(curve, "Differentiate")) return 0.0f;
  return Differentiate(curve, x, curve.Key(0).time, curve.Key(curve.KeyCount() - 1).time);
}

float PointSlopes::Iterator::operator*() const {
  return Differentiate(*curve_, SampleTime(index_, resolution_));
}

PointSlopes GetPointSlopes(const engine::Curve& curve, int resolution) { return {curve, resolution}; }

engine::Curve Derivative(const engine::Curve& curve, int resolution, float smoothing) {
  std::vector<glm::vec2> points;
  int index = 0;
  for (float slope : GetPointSlopes(curve, resolution)) {
    points.emplace_back(SampleTime(index++, resolution), slope);
  }
  if (smoothing > 0.0f) points = engine::SimplifyLine(points, smoothing);

  std::vector<engine::Keyframe> keys;
  keys.reserve(points.size());
  for (const glm::vec2& point : points) keys.push_back({.time = point.x, .value = point.y});
  engine::Curve derivative(keys);
  for (int i = 0; i < derivative.KeyCount(); ++i) derivative.SmoothTangents(i, 0.0f);
  return derivative;
}

float Integrate(const engine::Curve& curve, float xStart, float xEnd, int sliceCount) {
  const float h = (xEnd - xStart) / static_cast<float>(sliceCount);
  // End samples count half because each inner point borders two slices. For a curve equal to x
  // over 0 to 1 in 4 slices, 0.5 + 1.5 = 2, times h = 0.25, gives 0.5.
  float sum = (curve.Evaluate(xStart) + curve.Evaluate(xEnd)) * 0.5f;
  for (int i = 1; i < sliceCount; ++i) sum += curve.Evaluate(h * static_cast<float>(i) + xStart);
  return h * sum;
}

float GetDuration(const engine::Curve& ac) {
  // Checked here too, so an empty curve logs one error naming GetDuration rather than one from
  // each helper.
  if (!HasKeys(ac, "GetDuration")) return 0.0f;
  return GetMaxTime(ac) - GetMinTime(ac);
}

float GetMaxTime(const engine::Curve& ac) {
  if (!HasKeys(ac, "GetMaxTime")) return 0.0f;
  return ac.Key(ac.KeyCount() - 1).time;
}

float GetMinTime(const engine::Curve& ac) {
  if (!HasKeys(ac, "GetMinTime")) return 0.0f;
  return ac.Key(0).time;
}

}  // namespace AnimationCurveExtensions
