// Helpers on 2D rectangles: keeping a point inside, growing on every side and moving.
//
// Expand grows each side by the amount, so the width and height grow by twice the amount; compare
// MinMax::Expand, which grows the whole range by the amount.
#pragma once

#include <glm/vec2.hpp>

#include "base/math/Rect.h"

namespace Tovik::Base::RectExtensions {

/// position with x clamped to [XMin, XMax] and y to [YMin, YMax] (the min wins on a reversed side).
glm::vec2 Clamp(const Rect& rect, glm::vec2 position);
/// The rectangle grown by amount on every side (a negative amount shrinks it).
Rect Expand(const Rect& rect, float amount);
/// The rectangle moved by amount, same size.
Rect Translate(const Rect& rect, glm::vec2 amount);

}  // namespace Tovik::Base::RectExtensions
