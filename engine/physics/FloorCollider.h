// A floor collider: a box of `size` metres around the collider's centre that is solid ground. Its
// top face (the object's +y side) acts as a plane: whatever touches the box is pushed up out
// through that face, never out of a side. That is Bullet's plane contact, the cheapest and
// steadiest resting contact there is (a full contact patch from the first step), bounded to the
// box so that it touches only what lies over it. Queries see the top face alone, inside the box.
// Use it for floors, trays and slabs that things lie on; use a BoxCollider for a box things also
// hit from the side. It never becomes a part of a rigid body's shape: below a body it stays a
// collider of its own that follows its object, as a trigger does.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class FloorCollider final : public Collider {
  M3D_TYPE(FloorCollider, Collider)

 public:
  static void Describe(TypeBuilder<FloorCollider>& type);

  /// Edge lengths in metres (each at least 0.0001); the top face lies size.y / 2 above the centre.
  glm::vec3 Size() const { return size_; }
  void SetSize(glm::vec3 size);

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(glm::vec3 lossyScale) const override;
  bool ShapeHoldsCenter() const override { return true; }
  bool JoinsBodyShape() const override { return false; }

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
