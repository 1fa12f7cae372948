#include "base/math/SystemRandom.h"

namespace Tovik::Base {

SystemRandom::SystemRandom(std::uint64_t seed) : engine_(seed) {}

double SystemRandom::NextDouble() {
  // The top 53 bits fill a double's mantissa exactly: k / 2^53 for k in [0, 2^53), never 1.
  constexpr double kScale = 1.0 / 9007199254740992.0;  // 2^-53
  return static_cast<double>(engine_() >> 11) * kScale;
}

int SystemRandom::Next(int minValue, int maxValue) {
  const double d = NextDouble();
  if (maxValue <= minValue) return minValue;
  // The width in 64 bits: INT_MAX - INT_MIN does not fit in an int. d < 1 keeps the offset below it.
  const auto width = static_cast<std::int64_t>(maxValue) - minValue;
  return static_cast<int>(minValue + static_cast<std::int64_t>(d * static_cast<double>(width)));
}

}  // namespace Tovik::Base
