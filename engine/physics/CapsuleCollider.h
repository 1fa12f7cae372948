// A capsule collider: a cylinder with half-sphere caps, lying along one of the object's own axes.
// `height` is the whole length, caps included; when it is less than twice the radius the capsule
// is a ball. Under scale the height follows the scale of its axis and the radius the larger scale
// of the two others.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// The object axis a capsule lies along.
enum class CapsuleAxis { X, Y, Z };

template <>
struct EnumNames<CapsuleAxis> {
  static std::vector<std::string_view> Names() { return {"x", "y", "z"}; }
};

class CapsuleCollider final : public Collider {
  M3D_TYPE(CapsuleCollider, Collider)

 public:
  static void Describe(TypeBuilder<CapsuleCollider>& type);

  /// Radius of the caps and the cylinder, metres.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  /// Whole length along the axis, caps included, metres.
  float Height() const { return height_; }
  void SetHeight(float height);
  CapsuleAxis Direction() const { return direction_; }
  void SetDirection(CapsuleAxis axis);

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(glm::vec3 lossyScale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleAxis direction_ = CapsuleAxis::Y;
};

}  // namespace engine
