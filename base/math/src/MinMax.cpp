#include "base/math/MinMax.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <version>

#include "engine/core/Random.h"

namespace Tovik::Base {
namespace {

std::string FloatText(float value) {
  // Shortest round-trip form: 1 reads "1", 2.5 reads "2.5", and nothing depends on the locale.
  char buffer[32];
#if __cpp_lib_to_chars >= 201611L
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
#else
  // A standard library without floating-point to_chars (the browser build's): the fewest digits
  // that read back as the same float. printf's %g keeps to the "C" locale unless the program
  // changes it, which this one never does.
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(buffer, sizeof(buffer), "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) return buffer;
  }
  std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(value));
  return buffer;
#endif
}

}  // namespace

MinMax::MinMax(float minimum, float maximum)
    : min(std::min(minimum, maximum)), max(std::max(minimum, maximum)) {}

MinMax::MinMax(std::span<const float> values)
    : min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest()) {
  for (float value : values) {
    if (value < min) min = value;
    if (value > max) max = value;
  }
}

MinMax MinMax::Offset(float amount) {
  min += amount;
  max += amount;
  return *this;
}

MinMax MinMax::Expand(float amount) {
  min -= amount / 2.0f;
  max += amount / 2.0f;
  return *this;
}

float MinMax::GetRandomValue() const { return engine::Random::Range(min, max); }

bool MinMax::Contains(float value) const { return min <= value && value <= max; }

float MinMax::GetScaledValue(float part) const { return min + (max - min) * part; }

float MinMax::Clamp(float value) const {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

std::string MinMax::ToString() const { return FloatText(min) + " - " + FloatText(max); }

}  // namespace Tovik::Base
