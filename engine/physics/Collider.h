// Colliders: the shapes that make an object solid for the physics and visible to its queries.
//
// A collider belongs to the nearest enabled rigid body on its own object or an ancestor; every
// solid collider of one body is a part of that body's single compound shape, placed where the
// collider's object sits relative to the body's object. When that body is disabled or destroyed,
// its colliders move to the next body up, or become static. A collider with no body is static: it
// never moves by itself, but follows its transform when code moves it. A trigger collider takes
// no part in contacts; queries hit it or not per TriggerQuery, and it follows its object. A floor
// collider is never a part of a body's shape either: below a body it also follows its object. The
// collider is on while the component is enabled and its object active; queries see it on its
// object's layer, while contacts between bodies use the layer of the body's object.
// Sizes are metres in the object's own space and are scaled by the object's lossy scale when the
// shape is built (on enable, and on every change through a setter); after changing the scale or
// moving a child collider relative to its body at run time, call RebuildShape().
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

class btCollisionShape;

namespace engine {

class RigidBody;
namespace detail {
struct PhysicsBody;
class HullCache;
}  // namespace detail

class Collider : public Component {
  M3D_TYPE(Collider, Component)

 public:
  static void Describe(TypeBuilder<Collider>& type);

  Collider();
  ~Collider() override;

  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  /// Offset of the shape's centre from the object's origin, in the object's own space (metres).
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center);

  /// The rigid body this collider belongs to, or null when it is static (or not enabled).
  RigidBody* AttachedBody() const { return attached_; }
  /// True while the collider takes part in its world's physics.
  bool IsRegistered() const { return body_ != nullptr; }
  /// Builds the shape again from the fields, the current scale and the current placement.
  void RebuildShape();

 protected:
  void OnEnable() override;
  void OnDisable() override;

  /// Makes the Bullet shape for these fields at this lossy scale; null when none can be made.
  /// Shapes may be shared between colliders (they are never changed once made).
  virtual std::shared_ptr<btCollisionShape> BuildShape(glm::vec3 lossyScale) const = 0;
  /// True when the built shape already lies around the centre, so it needs no offset of its own.
  virtual bool ShapeHoldsCenter() const { return false; }
  /// False for shapes that cannot be a part of a moving body; they stay colliders of their own.
  virtual bool JoinsBodyShape() const { return true; }
  /// The hull cache of the world this collider is registered in (null before it is enabled).
  detail::HullCache* Hulls() const;
  /// Called by setters of the derived classes: rebuilds the shape when registered.
  void FieldsChanged();

 private:
  friend struct PhysicsWorld::Impl;

  bool trigger_ = false;
  glm::vec3 center_{0.0f};

  PhysicsWorld* world_ = nullptr;
  detail::PhysicsBody* body_ = nullptr;  // the Bullet object this collider is a part of
  RigidBody* attached_ = nullptr;
  std::shared_ptr<btCollisionShape> shape_;
};

}  // namespace engine
