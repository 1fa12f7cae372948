// Random picks and shuffles on arrays: std::array, plain arrays, spans and any other sized range
// with indexed access.
//
// Two random sources serve: the engine's global generator (engine::Random) and a SystemRandom the
// caller passes. Each pick takes one integer draw in [0, count); an empty array takes no draw and
// gives the element type's default value (null for pointers). Shuffle is the forward Fisher-Yates
// shuffle: for i = 0 .. count - 1 it draws j in [i, count) and swaps elements i and j, so an array
// of n elements takes exactly n draws and a seeded source always gives the same order.
#pragma once

#include <ranges>

#include "base/math/SystemRandom.h"
#include "engine/core/Random.h"

namespace Tovik::Base::ArrayExtensions {

/// A sized range whose elements are reached by index.
template <class R>
concept IndexedRange = std::ranges::random_access_range<R> && std::ranges::sized_range<R>;

template <IndexedRange R>
using ElementOf = std::ranges::range_value_t<R>;

/// An element at an index drawn from the global generator; the default value when empty.
template <IndexedRange R>
ElementOf<R> GetRandom(const R& items) {
  const auto count = static_cast<int>(std::ranges::size(items));
  if (count == 0) return ElementOf<R>{};
  return std::ranges::begin(items)[engine::Random::Range(0, count)];
}

/// An element at an index drawn from random; the default value when empty.
template <IndexedRange R>
ElementOf<R> GetRandom(const R& items, SystemRandom& random) {
  const auto count = static_cast<int>(std::ranges::size(items));
  if (count == 0) return ElementOf<R>{};
  return std::ranges::begin(items)[random.Next(0, count)];
}

/// result = GetRandom(items); true when items is not empty.
template <IndexedRange R>
bool TryGetRandom(const R& items, ElementOf<R>& result) {
  result = GetRandom(items);
  return std::ranges::size(items) != 0;
}

/// result = GetRandom(items, random); true when items is not empty.
template <IndexedRange R>
bool TryGetRandom(const R& items, SystemRandom& random, ElementOf<R>& result) {
  result = GetRandom(items, random);
  return std::ranges::size(items) != 0;
}

namespace detail {

template <class R, class Draw>
void ShuffleWith(R&& items, Draw&& draw) {
  auto first = std::ranges::begin(items);
  const auto count = static_cast<int>(std::ranges::size(items));
  for (int i = 0; i < count; ++i) {
    const int j = draw(i, count);
    std::ranges::iter_swap(first + i, first + j);
  }
}

}  // namespace detail

/// Shuffles in place, drawing from the global generator (one draw per element).
template <IndexedRange R>
void Shuffle(R&& items) {
  detail::ShuffleWith(items, [](int from, int to) { return engine::Random::Range(from, to); });
}

/// Shuffles in place, drawing from random (one draw per element).
template <IndexedRange R>
void Shuffle(R&& items, SystemRandom& random) {
  detail::ShuffleWith(items, [&random](int from, int to) { return random.Next(from, to); });
}

}  // namespace Tovik::Base::ArrayExtensions
