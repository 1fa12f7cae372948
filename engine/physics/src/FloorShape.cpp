#include "engine/physics/src/FloorShape.h"

#include <LinearMath/btAabbUtil2.h>

namespace engine::detail {

FloorShape::FloorShape(const btVector3& low, const btVector3& high)
    : btStaticPlaneShape(btVector3(0, 1, 0), high.y()), low_(low), high_(high) {}

void FloorShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
  btTransformAabb(low_, high_, 0.0f, t, aabbMin, aabbMax);
}

void FloorShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                     const btVector3& aabbMax) const {
  // The whole top face as two triangles, when the asked bounds reach it. (Cutting the face down to
  // the bounds would leave nothing of it for a ray straight down, whose bounds have no width.)
  const float y = high_.y();
  if (aabbMin.y() > y || aabbMax.y() < y || aabbMin.x() > high_.x() || aabbMax.x() < low_.x() ||
      aabbMin.z() > high_.z() || aabbMax.z() < low_.z()) {
    return;
  }
  const btVector3 a(low_.x(), y, low_.z()), b(low_.x(), y, high_.z()), c(high_.x(), y, high_.z()),
      d(high_.x(), y, low_.z());
  btVector3 first[3] = {a, b, c};
  callback->processTriangle(first, 0, 0);
  btVector3 second[3] = {a, c, d};
  callback->processTriangle(second, 0, 1);
}

}  // namespace engine::detail
