// A seedable random generator object, apart from the engine's global stream: code that wants its
// own repeatable sequence (a level layout, a test) keeps one of these and seeds it.
//
// The same seed always gives the same sequence of doubles, on every platform: the 64-bit
// Mersenne Twister is fully specified, and the conversion to a double is done here, not by a
// library distribution whose results may differ between standard libraries. Every draw, of either
// kind, takes exactly one double from the sequence.
#pragma once

#include <cstdint>
#include <random>

namespace Tovik::Base {

class SystemRandom {
 public:
  /// A generator whose sequence is fixed by the seed.
  explicit SystemRandom(std::uint64_t seed);

  /// The next double, uniform in [0, 1): 0 can come up, 1 cannot.
  double NextDouble();
  /// The next integer in [minValue, maxValue), from one double: minValue + floor(d * (maxValue -
  /// minValue)). An empty range (maxValue <= minValue) gives minValue and still takes the draw.
  int Next(int minValue, int maxValue);

 private:
  std::mt19937_64 engine_;
};

}  // namespace Tovik::Base
