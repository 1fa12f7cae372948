#include "base/extensions/RectExtensions.h"

namespace Tovik::Base::RectExtensions {
namespace {

// Not std::clamp: a rectangle with a negative size has lo > hi, which std::clamp leaves undefined.
float ClampBetween(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

}  // namespace

glm::vec2 Clamp(const Rect& rect, glm::vec2 position) {
  return {ClampBetween(position.x, rect.XMin(), rect.XMax()),
          ClampBetween(position.y, rect.YMin(), rect.YMax())};
}

Rect Expand(const Rect& rect, float amount) {
  return {rect.x - amount, rect.y - amount, rect.width + 2.0f * amount, rect.height + 2.0f * amount};
}

Rect Translate(const Rect& rect, glm::vec2 amount) {
  return {rect.x + amount.x, rect.y + amount.y, rect.width, rect.height};
}

}  // namespace Tovik::Base::RectExtensions
