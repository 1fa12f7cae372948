#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/mesh/MeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/src/PhysicsBackend.h"

namespace engine {

namespace {
constexpr float kMinSize = 0.0001f;
constexpr float kMaxSize = 1.0e6f;
constexpr float kHullMargin = 0.01f;

float Measure(float v) { return std::clamp(v, kMinSize, kMaxSize); }
glm::vec3 Measure(glm::vec3 v) { return {Measure(v.x), Measure(v.y), Measure(v.z)}; }
}  // namespace

// Box.

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
  type.Field("size", &BoxCollider::size_);  // clamped when the shape is built
}

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = Measure(size);
  FieldsChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(glm::vec3 lossyScale) const {
  const glm::vec3 half = Measure(size_ * glm::abs(lossyScale)) * 0.5f;
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet's box keeps its margin inside the box; a margin wider than a thin box would swell it.
  shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return shape;
}

// Sphere.

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
  type.Field("radius", &SphereCollider::radius_).Range(kMinSize, kMaxSize);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = Measure(radius);
  FieldsChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(glm::vec3 lossyScale) const {
  const glm::vec3 s = glm::abs(lossyScale);
  return std::make_unique<btSphereShape>(Measure(radius_ * std::max({s.x, s.y, s.z})));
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
  height_ = std::clamp(height, 0.0f, kMaxSize);
  FieldsChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis axis) {
  direction_ = axis;
  FieldsChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(glm::vec3 lossyScale) const {
  const glm::vec3 s = glm::abs(lossyScale);
  const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
  const float along = s[axis];
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float radius = Measure(radius_ * across);
  // Bullet's capsule height is the cylinder between the caps.
  const float cylinder = std::max(0.0f, height_ * along - 2.0f * radius);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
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

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(glm::vec3 lossyScale) const {
  hullPoints_ = 0;
  std::shared_ptr<Mesh> mesh = EffectiveMesh();
  if (!mesh || mesh->Vertices().empty()) {
    Log::Warning("MeshCollider::BuildShape(): " + Owner().Name() + " has no mesh to build a hull from");
    return nullptr;
  }
  btConvexHullShape full;
  for (const MeshVertex& v : mesh->Vertices()) full.addPoint(ToBt(v.position * lossyScale), false);
  full.recalcLocalAabb();
  // Keep only the corners of the hull; a mesh repeats each corner once per face around it.
  full.optimizeConvexHull();
  auto shape = std::make_unique<btConvexHullShape>();
  if (full.getNumPoints() > kMaxHullPoints) {
    // Sample the hull's extremes in a fixed set of directions: a near hull with few corners.
    full.setMargin(0.0f);
    btShapeHull simplified(&full);
    simplified.buildHull(0.0f);
    for (int i = 0; i < simplified.numVertices(); ++i)
      shape->addPoint(simplified.getVertexPointer()[i], false);
  } else {
    for (int i = 0; i < full.getNumPoints(); ++i) shape->addPoint(full.getUnscaledPoints()[i], false);
  }
  shape->recalcLocalAabb();
  shape->setMargin(kHullMargin);
  hullPoints_ = shape->getNumPoints();
  return shape;
}

}  // namespace engine
