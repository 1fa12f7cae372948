// A seedable random generator object, apart from the engine's global stream: code that wants its
// own repeatable sequence (a level layout, a test) keeps one of these and seeds it.
//
// The same seed always gives the same sequence of doubles, on every platform: the 64-bit
// Mersenne Twister is fully specified, and the conversion to a double is done here, not by a
// library distribution whose results may differ between standard libraries.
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

 private:
  std::mt19937_64 engine_;
};

}  // namespace Tovik::Base
