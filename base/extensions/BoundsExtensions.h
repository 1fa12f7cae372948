// Flat views of a 3D box: its footprint on the ground (x and z) or its outline facing the viewer
// (x and y), as 2D rectangles.
#pragma once

#include "base/math/Bounds.h"
#include "base/math/Rect.h"

namespace Tovik::Base::BoundsExtensions {

/// The rectangle from (min.x, min.z) to (max.x, max.z).
inline Rect RectXZ(const Bounds& bounds) {
  return Rect::FromMinMax(bounds.min.x, bounds.min.z, bounds.max.x, bounds.max.z);
}

/// The rectangle from (min.x, min.y) to (max.x, max.y).
inline Rect RectXY(const Bounds& bounds) {
  return Rect::FromMinMax(bounds.min.x, bounds.min.y, bounds.max.x, bounds.max.y);
}

}  // namespace Tovik::Base::BoundsExtensions
