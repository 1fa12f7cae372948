// A scene object's place in the hierarchy and in space.
//
// Local position, rotation and scale are relative to the parent; world values are derived from the
// chain of parents and cached until something above or here changes. Frame: y up, +z forward, +x
// right (left-handed); Euler angles in degrees, applied z, then x, then y. The hierarchy itself
// (parent, ordered children) is stored by the SceneObject that owns this transform; the
// accessors here are the usual way to reach it.
#pragma once

#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return owner_; }

  // Hierarchy.
  /// The parent's transform, or null for a root.
  Transform* Parent() const;
  std::size_t ChildCount() const;
  Transform& GetChild(std::size_t index) const;
  /// Re-parents under `parent` (null: to the root of the scene). With worldPositionStays the world
  /// pose is kept, otherwise the local values are kept. Refused (with an error) for a cycle, for a
  /// parent in another world or in no scene, and for a child of a detached hierarchy made a root.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  /// The place among the parent's children (or among the scene's roots).
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  // Local values.
  glm::vec3 LocalPosition() const { return localPosition_; }
  glm::quat LocalRotation() const { return localRotation_; }
  glm::vec3 LocalScale() const { return localScale_; }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalPosition(glm::vec3 p);
  void SetLocalRotation(glm::quat r);
  void SetLocalScale(glm::vec3 s);
  void SetLocalEulerAngles(glm::vec3 degrees);
  void SetLocalPositionAndRotation(glm::vec3 p, glm::quat r);

  // World values.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const;
  /// The world scale as the product of the scales up the chain (exact only without skew).
  glm::vec3 LossyScale() const;
  void SetPosition(glm::vec3 p);
  void SetRotation(glm::quat r);
  void SetEulerAngles(glm::vec3 degrees);
  void SetPositionAndRotation(glm::vec3 p, glm::quat r);

  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;

  glm::vec3 Forward() const;
  glm::vec3 Up() const;
  glm::vec3 Right() const;

  /// Local point to world point (scale, rotation and position of the whole chain).
  glm::vec3 TransformPoint(glm::vec3 p) const;
  glm::vec3 InverseTransformPoint(glm::vec3 p) const;
  /// Local direction to world direction (rotation only; length kept).
  glm::vec3 TransformDirection(glm::vec3 d) const;
  glm::vec3 InverseTransformDirection(glm::vec3 d) const;
  /// Local vector to world vector (rotation and scale, no position).
  glm::vec3 TransformVector(glm::vec3 v) const;
  glm::vec3 InverseTransformVector(glm::vec3 v) const;

  /// Moves by `offset`, in world axes or in this transform's own axes.
  void Translate(glm::vec3 offset, bool inWorldSpace = false);
  /// Turns by Euler degrees about this transform's own axes or the world's.
  void Rotate(glm::vec3 eulerDegrees, bool inWorldSpace = false);
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  /// Turns so that forward points at `target`, with up as near `worldUp` as possible.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

 private:
  friend class SceneObject;
  friend class World;
  void MarkWorldDirty();

  SceneObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldDirty_ = true;
};

}  // namespace engine
