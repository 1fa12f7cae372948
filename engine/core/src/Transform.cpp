/*
 * Holds an object's place relative to its parent and derives world values from it on demand. The
 * local position, rotation and scale are the source of truth; the world matrix and rotation are
 * caches guarded by worldDirty_. Setters write local values and mark the subtree dirty, and the
 * next read of a world value recomputes it, going up through dirty ancestors. The tree itself
 * lives in SceneObject, so parent and sibling changes work on the lists there.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Transform* Transform::Parent() const {
  SceneObject* parent = owner_.parent_;
  return parent ? &parent->transform_ : nullptr;
}

std::size_t Transform::ChildCount() const { return owner_.children_.size(); }

Transform& Transform::GetChild(std::size_t index) const { return owner_.children_.at(index)->transform_; }

Transform& Transform::Root() {
  SceneObject* o = &owner_;
  while (o->parent_) o = o->parent_;
  return o->transform_;
}

// A transform counts as a child of itself, which is why SetParent also refuses to make an object
// its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const SceneObject* o = &owner_; o; o = o->parent_) {
    if (o == &ancestor.owner_) return true;
  }
  return false;
}

namespace {
// The accessors give const lists; the cast lets SetSiblingIndex reorder them. An object with
// neither parent nor scene has no list.
std::vector<std::unique_ptr<SceneObject>>* SiblingList(SceneObject& o) {
  if (o.Parent()) return const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&o.Parent()->Children());
  if (o.GetScene()) return const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&o.GetScene()->RootObjects());
  return nullptr;
}
}  // namespace

std::size_t Transform::SiblingIndex() const {
  auto* list = SiblingList(owner_);
  if (!list) return 0;
  auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == &owner_; });
  return static_cast<std::size_t>(it - list->begin());
}

// The index is the final position, counted after the object is taken out: moving A to 2 in A B C D
// gives B C A D. Too large an index means last, and the list holds at least this object, so size()
// - 1 cannot wrap.
void Transform::SetSiblingIndex(std::size_t index) {
  auto* list = SiblingList(owner_);
  if (!list) return;
  std::size_t from = SiblingIndex();
  index = std::min(index, list->size() - 1);
  auto moved = std::move((*list)[from]);
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
  if (World* world = owner_.GetWorld()) world->HierarchyChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Transform::SetParent(): " + owner_.Name() + " cannot become a child of its own descendant " +
               parent->owner_.Name());
    return;
  }
  if (parent == Parent()) return;
  // Moving out of the world (or into another) would leave its components in the wrong frame loop,
  // and a detached hierarchy has no list of roots to keep a child that leaves its parent.
  if (parent ? parent->owner_.GetWorld() != owner_.GetWorld() : owner_.GetScene() == nullptr) {
    Log::Error("Transform::SetParent(): " + owner_.Name() +
               (parent ? " and " + parent->owner_.Name() + " are not in the same world"
                       : " is in no scene, so it cannot become a root"));
    return;
  }
  // Read before Reparent, because afterwards the parent chain is a different one.
  glm::vec3 position = Position();
  glm::quat rotation = Rotation();
  glm::vec3 scale = LossyScale();
  owner_.Reparent(parent ? &parent->owner_ : nullptr);
  if (worldPositionStays) {
    SetPositionAndRotation(position, rotation);
    glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 becomes local scale 0.5. On an axis where the
    // parent's scale is 0 no local value can restore it, so the world scale is stored as is
    // instead of dividing by zero.
    for (int i = 0; i < 3; ++i) localScale_[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
  }
  MarkWorldDirty();
}

// Relies on a rule that LocalToWorld keeps: a clean transform has only clean ancestors. Any code
// that changes a local value or the parent has to call this, or reads below it return old values.
void Transform::MarkWorldDirty() {
  // The descendants of a dirty transform are dirty already: their world values need ours.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto& child : owner_.children_) child->transform_.MarkWorldDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
  if (worldDirty_) {
    glm::mat4 local = Math::Compose(localPosition_, localRotation_, localScale_);
    if (const Transform* parent = Parent()) {
      // The parent is brought up to date first by this call, so this transform never becomes clean
      // under a dirty one.
      localToWorld_ = parent->LocalToWorld() * local;
      // Rotation is carried apart from the matrix, whose axes also contain scale. Normalizing
      // keeps rounding errors from growing down the chain.
      worldRotation_ = glm::normalize(parent->Rotation() * localRotation_);
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
  }
  return localToWorld_;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::LocalEulerAngles() const { return Math::ToEuler(localRotation_); }

void Transform::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(glm::quat r) {
  localRotation_ = glm::normalize(r);
  MarkWorldDirty();
}

void Transform::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  MarkWorldDirty();
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(Math::FromEuler(degrees)); }

void Transform::SetLocalPositionAndRotation(glm::vec3 p, glm::quat r) {
  localPosition_ = p;
  localRotation_ = glm::normalize(r);
  MarkWorldDirty();
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
  // Called for its side effect: it refreshes worldRotation_.
  LocalToWorld();
  return worldRotation_;
}

glm::vec3 Transform::EulerAngles() const { return Math::ToEuler(Rotation()); }

// Multiplies scales axis by axis and ignores rotations between levels, so it is only approximate
// when a turned child sits under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
  glm::vec3 scale = localScale_;
  for (const Transform* p = Parent(); p; p = p->Parent()) scale *= p->localScale_;
  return scale;
}

void Transform::SetPosition(glm::vec3 p) {
  const Transform* parent = Parent();
  localPosition_ = parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1.0f)) : p;
  MarkWorldDirty();
}

void Transform::SetRotation(glm::quat r) {
  const Transform* parent = Parent();
  // World rotation is parent * local, so the local one is inverse(parent) * world.
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * r : r);
  MarkWorldDirty();
}

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Math::FromEuler(degrees)); }

// Each call depends only on the parent's world values, so neither undoes the other.
void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

// Points use w = 1 and so take the translation; the vector forms below use w = 0 and take only
// rotation and scale, and the direction forms only rotation.
glm::vec3 Transform::TransformPoint(glm::vec3 p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(glm::vec3 v) const { return glm::vec3(LocalToWorld() * glm::vec4(v, 0.0f)); }
glm::vec3 Transform::InverseTransformVector(glm::vec3 v) const {
  return glm::vec3(WorldToLocal() * glm::vec4(v, 0.0f));
}

// A local offset is turned by the rotation but not scaled, so its length in world units stays the
// same.
void Transform::Translate(glm::vec3 offset, bool inWorldSpace) {
  SetPosition(Position() + (inWorldSpace ? offset : TransformDirection(offset)));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool inWorldSpace) {
  glm::quat turn = Math::FromEuler(eulerDegrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about the world's axes, on the right, as below, about the
    // object's own.
    SetRotation(turn * Rotation());
  } else {
    SetLocalRotation(localRotation_ * turn);
  }
}

// Moves the object on its circle around the point and turns it by the same angle: 180 degrees
// about the y axis through the origin takes (1, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  glm::quat turn = Math::AngleAxis(degrees, axis);
  SetPosition(point + turn * (Position() - point));
  SetRotation(turn * Rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 forward = target - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
  if (glm::dot(forward, forward) < 1e-12f) return;
  SetRotation(Math::LookRotation(forward, worldUp));
}

}  // namespace engine
