// A box collider: a box of `size` metres (whole edge lengths, in the object's own axes) around the
// collider's centre.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  M3D_TYPE(BoxCollider, Collider)

 public:
  static void Describe(TypeBuilder<BoxCollider>& type);

  /// Edge lengths in metres (each at least 0.0001).
  glm::vec3 Size() const { return size_; }
  void SetSize(glm::vec3 size);

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(glm::vec3 lossyScale) const override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
