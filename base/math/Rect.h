// An axis-aligned rectangle in 2D: a corner (x, y) and a size (width, height).
//
// The rectangle runs from XMin() = x to XMax() = x + width and from YMin() = y to YMax() = y + height.
// A plain value: a negative width or height is kept as given (XMax is then below XMin).
#pragma once

#include <glm/vec2.hpp>

namespace Tovik::Base {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  /// The rectangle from the corner (xMin, yMin) to the corner (xMax, yMax).
  static Rect FromMinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  float XMin() const { return x; }
  float XMax() const { return x + width; }
  float YMin() const { return y; }
  float YMax() const { return y + height; }
  /// The corner (x, y).
  glm::vec2 Position() const { return {x, y}; }
  /// (width, height).
  glm::vec2 Size() const { return {width, height}; }

  bool operator==(const Rect&) const = default;
};

}  // namespace Tovik::Base
