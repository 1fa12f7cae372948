#include "base/math/SystemRandom.h"

namespace Tovik::Base {

SystemRandom::SystemRandom(std::uint64_t seed) : engine_(seed) {}

double SystemRandom::NextDouble() {
  // The top 53 bits fill a double's mantissa exactly: k / 2^53 for k in [0, 2^53), never 1.
  constexpr double kScale = 1.0 / 9007199254740992.0;  // 2^-53
  return static_cast<double>(engine_() >> 11) * kScale;
}

}  // namespace Tovik::Base
