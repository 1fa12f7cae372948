// A sphere collider: a ball of `radius` metres around the collider's centre. Under a non-uniform
// scale the radius grows by the largest scale axis, so the ball holds the scaled object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  M3D_TYPE(SphereCollider, Collider)

 public:
  static void Describe(TypeBuilder<SphereCollider>& type);

  /// Radius in metres (at least 0.0001).
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(glm::vec3 lossyScale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
