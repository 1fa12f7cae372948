// Random picks and shuffles on lists (std::vector), the same six operations as ArrayExtensions and
// with the same rules: one integer draw in [0, count) per pick, none for an empty list, which gives
// the element type's default value; a forward Fisher-Yates shuffle taking one draw per element.
#pragma once

#include <vector>

#include "base/extensions/ArrayExtensions.h"

namespace Tovik::Base::ListExtensions {

/// An element at an index drawn from the global generator; the default value when empty.
template <class T>
T GetRandom(const std::vector<T>& list) {
  return ArrayExtensions::GetRandom(list);
}

/// An element at an index drawn from random; the default value when empty.
template <class T>
T GetRandom(const std::vector<T>& list, SystemRandom& random) {
  return ArrayExtensions::GetRandom(list, random);
}

/// result = GetRandom(list); true when the list is not empty.
template <class T>
bool TryGetRandom(const std::vector<T>& list, T& result) {
  return ArrayExtensions::TryGetRandom(list, result);
}

/// result = GetRandom(list, random); true when the list is not empty.
template <class T>
bool TryGetRandom(const std::vector<T>& list, SystemRandom& random, T& result) {
  return ArrayExtensions::TryGetRandom(list, random, result);
}

/// Shuffles the list in place, drawing from the global generator (one draw per element).
template <class T>
void Shuffle(std::vector<T>& list) {
  ArrayExtensions::Shuffle(list);
}

/// Shuffles the list in place, drawing from random (one draw per element).
template <class T>
void Shuffle(std::vector<T>& list, SystemRandom& random) {
  ArrayExtensions::Shuffle(list, random);
}

}  // namespace Tovik::Base::ListExtensions
