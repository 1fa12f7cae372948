/*
 * Turns the fields of the box, floor, sphere, capsule and mesh colliders into Bullet shapes.
 * Setters only store a value and call FieldsChanged(); the Bullet shape comes from BuildShape(),
 * which combines the stored fields with the object's world scale and clamps the resulting lengths.
 * A mesh collider first tries PrimitiveOf() and falls back to a convex hull, recording in its
 * mutable fields which of the two it became.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/mesh/MeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FloorCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/src/FloorShape.h"
#include "engine/physics/src/PhysicsBackend.h"

namespace engine {

namespace {
constexpr float kMinSize = 0.0001f;
constexpr float kMaxSize = 1.0e6f;
constexpr float kStandardMargin = 0.04f;  // Bullet's own
constexpr float kConeMargin = 0.005f;

float Measure(float v) { return std::clamp(v, kMinSize, kMaxSize); }
glm::vec3 Measure(glm::vec3 v) { return {Measure(v.x), Measure(v.y), Measure(v.z)}; }

// Bullet's box and cylinder keep their margin inside their measures, rounding their edges by it;
// a margin wider than half a thin side would swell it.
float InsideMargin(glm::vec3 half, float wanted) {
  // Half extents of (1, 0.05, 1) with 0.04 wanted give 0.025, half of the thinnest side.
  return std::min(wanted, std::min({half.x, half.y, half.z}) * 0.5f);
}

std::shared_ptr<btCollisionShape> MakeBox(glm::vec3 half, float margin) {
  auto shape = std::make_shared<btBoxShape>(ToBt(half));
  // setMargin() shrinks the box's inner core to match, so the outer faces stay at `half`.
  shape->setMargin(InsideMargin(half, margin));
  return shape;
}

// The tolerance is relative: scales 1 and 1.00005 count as equal, 1 and 1.001 do not. Two zeros
// are equal too.
bool Near(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(std::abs(a), std::abs(b)); }

// The primitive that is the shape of a procedural mesh at this scale, or null where the mesh's
// shape has none (a torus, a plane) or the scale bends it out of that primitive.
std::shared_ptr<btCollisionShape> PrimitiveOf(const Mesh& mesh, glm::vec3 scale, MeshColliderShape& kind) {
  // `kind` is written only on the paths that return a shape, so after a null the caller's value
  // still stands.
  const glm::vec3 s = glm::abs(scale);
  switch (mesh.shape) {
    case MeshShape::Box:
      kind = MeshColliderShape::Box;
      return MakeBox(Measure(mesh.size * s) * 0.5f, kStandardMargin);
    case MeshShape::RoundedBox: {
      // A box whose margin is the corner radius is the rounded box itself.
      const glm::vec3 half = Measure(mesh.size * s) * 0.5f;
      const float smallest = std::min({half.x, half.y, half.z});
      // The corner takes the smallest scale axis and stops at 0.9 of the smallest half extent,
      // which leaves the box a core of positive size: a half height of 0.1 caps the corner at
      // 0.09.
      const float corner = std::min(mesh.cornerRadius * std::min({s.x, s.y, s.z}), smallest * 0.9f);
      auto shape = std::make_shared<btBoxShape>(ToBt(half));
      // A corner radius of zero still gets a margin, 1 cm or less on thin boxes.
      shape->setMargin(std::max(corner, InsideMargin(half, 0.01f)));
      kind = MeshColliderShape::Box;
      return shape;
    }
    case MeshShape::Sphere:
      if (!Near(s.x, s.y) || !Near(s.x, s.z)) return nullptr;
      kind = MeshColliderShape::Sphere;
      return std::make_shared<btSphereShape>(Measure(mesh.radius * s.x));
    case MeshShape::Capsule: {
      if (!Near(s.x, s.z)) return nullptr;
      const float radius = Measure(mesh.radius * s.x);
      kind = MeshColliderShape::Capsule;
      // The mesh's height includes both caps: radius 0.5 and height 2 leave a cylinder of 1. A
      // height under two radii leaves 0, which is a ball.
      return std::make_shared<btCapsuleShape>(radius, std::max(0.0f, mesh.height * s.y - 2.0f * radius));
    }
    case MeshShape::Cylinder: {
      if (!Near(s.x, s.z)) return nullptr;
      const glm::vec3 half =
          Measure(glm::vec3(mesh.radius * s.x, mesh.height * s.y * 0.5f, mesh.radius * s.x));
      auto shape = std::make_shared<btCylinderShape>(ToBt(half));
      shape->setMargin(InsideMargin(half, kStandardMargin));
      kind = MeshColliderShape::Cylinder;
      return shape;
    }
    case MeshShape::Cone: {
      if (!Near(s.x, s.z)) return nullptr;
      // Bullet keeps a cone's margin outside its measures; a thin one keeps the surface on the mesh.
      auto shape = std::make_shared<btConeShape>(Measure(mesh.radius * s.x), Measure(mesh.height * s.y));
      shape->setMargin(kConeMargin);
      kind = MeshColliderShape::Cone;
      return shape;
    }
    default:
      return nullptr;
  }
}
}  // namespace

// Box.

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
  type.Field("size", &BoxCollider::size_);  // clamped when the shape is built
}

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = Measure(size);
  FieldsChanged();
}

std::shared_ptr<btCollisionShape> BoxCollider::BuildShape(glm::vec3 lossyScale) const {
  // Clamped again here because a loaded field does not pass through SetSize() and the scale can
  // shrink a valid size to nothing. The clamp applies to the full edge, before halving.
  const glm::vec3 half = Measure(size_ * glm::abs(lossyScale)) * 0.5f;
  return MakeBox(half, kStandardMargin);
}

// Floor.

void FloorCollider::Describe(TypeBuilder<FloorCollider>& type) {
  type.Field("size", &FloorCollider::size_);  // clamped when the shape is built
}

void FloorCollider::SetSize(glm::vec3 size) {
  size_ = Measure(size);
  FieldsChanged();
}

std::shared_ptr<btCollisionShape> FloorCollider::BuildShape(glm::vec3 lossyScale) const {
  const glm::vec3 s = glm::abs(lossyScale);
  // The centre is built into the corners, which is why ShapeHoldsCenter() returns true for this
  // class. Centre (0, 1, 0) and size (4, 2, 4) at scale 1 give corners (-2, 0, -2) and (2, 2, 2).
  const glm::vec3 centre = Center() * s;
  const glm::vec3 half = Measure(size_ * s) * 0.5f;
  return std::make_shared<detail::FloorShape>(ToBt(centre - half), ToBt(centre + half));
}

// Sphere.

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
  type.Field("radius", &SphereCollider::radius_).Range(kMinSize, kMaxSize);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = Measure(radius);
  FieldsChanged();
}

std::shared_ptr<btCollisionShape> SphereCollider::BuildShape(glm::vec3 lossyScale) const {
  const glm::vec3 s = glm::abs(lossyScale);
  return std::make_shared<btSphereShape>(Measure(radius_ * std::max({s.x, s.y, s.z})));
}

// Capsule.

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
  type.Field("radius", &CapsuleCollider::radius_).Range(kMinSize, kMaxSize);
  type.Field("height", &CapsuleCollider::height_).Range(0.0f, kMaxSize);
  type.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = Measure(radius);
  FieldsChanged();
}

void CapsuleCollider::SetHeight(float height) {
  // Zero is allowed, unlike for the radius: BuildShape() then makes a cylinder of length 0 between
  // the caps.
  height_ = std::clamp(height, 0.0f, kMaxSize);
  FieldsChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis axis) {
  direction_ = axis;
  FieldsChanged();
}

std::shared_ptr<btCollisionShape> CapsuleCollider::BuildShape(glm::vec3 lossyScale) const {
  const glm::vec3 s = glm::abs(lossyScale);
  // The clamp keeps the indexing of `s` in bounds whatever integer the field holds.
  const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
  const float along = s[axis];
  // The two other axes, wrapping round; the larger one scales the radius. Along y with scale (1,
  // 2, 3), radius 0.5 and height 2, the radius becomes 1.5 and the cylinder 2 * 2 - 3 = 1.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float radius = Measure(radius_ * across);
  // Bullet's capsule height is the cylinder between the caps.
  const float cylinder = std::max(0.0f, height_ * along - 2.0f * radius);
  switch (axis) {
    case 0:
      return std::make_shared<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_shared<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_shared<btCapsuleShape>(radius, cylinder);
  }
}

// Convex mesh.

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) { type.Field("mesh", &MeshCollider::mesh_); }

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  FieldsChanged();
}

std::shared_ptr<Mesh> MeshCollider::EffectiveMesh() const {
  if (mesh_) return mesh_;
  if (auto* source = Owner().GetComponent<MeshSource>()) return source->SourceMesh();
  return nullptr;
}

std::shared_ptr<btCollisionShape> MeshCollider::BuildShape(glm::vec3 lossyScale) const {
  // Reset first, so that a build that ends without a shape does not leave the previous result
  // showing in BuiltShape() and HullPointCount().
  hullPoints_ = 0;
  builtShape_ = MeshColliderShape::None;
  std::shared_ptr<Mesh> mesh = EffectiveMesh();
  if (!mesh || mesh->Vertices().empty()) {
    Log::Warning("MeshCollider::BuildShape(): " + Owner().Name() + " has no mesh to build a hull from");
    return nullptr;
  }
  if (mesh->HasShapeGeometry()) {
    // Null here is no failure: a torus, or a sphere under uneven scale, goes on to the hull below.
    if (auto primitive = PrimitiveOf(*mesh, lossyScale, builtShape_)) return primitive;
  }
  std::shared_ptr<btConvexHullShape> hull;
  if (detail::HullCache* hulls = Hulls()) {
    hull = hulls->Get(mesh, lossyScale);
  } else {
    // Without a world there is no cache, so this hull is built for this collider alone and not
    // shared.
    hull = detail::HullCache::Build(*mesh, lossyScale, kMaxHullPoints);
  }
  if (!hull) return nullptr;
  builtShape_ = MeshColliderShape::Hull;
  // Read from the finished hull, so it is the count after simplification.
  hullPoints_ = hull->getNumPoints();
  return hull;
}

}  // namespace engine
