#include "engine/physics/src/HullCache.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/MeshCollider.h"

namespace engine::detail {

namespace {
// Bullet's standard margin, unless the hull is too thin for it.
constexpr float kStandardMargin = 0.04f;
constexpr float kThinMargin = 0.002f;
constexpr float kScaleSteps = 10000.0f;

std::int32_t ScaleStep(float s) { return static_cast<std::int32_t>(std::lround(std::abs(s) * kScaleSteps)); }
}  // namespace

bool HullCache::Key::operator==(const Key& other) const {
  return mesh == other.mesh && revision == other.revision && scale[0] == other.scale[0] &&
         scale[1] == other.scale[1] && scale[2] == other.scale[2];
}

std::size_t HullCache::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<std::uint64_t>()(key.mesh) ^ (std::hash<std::uint64_t>()(key.revision) << 1);
  for (std::int32_t s : key.scale) h = h * 1000003u ^ static_cast<std::size_t>(s);
  return h;
}

std::shared_ptr<btConvexHullShape> HullCache::Get(const std::shared_ptr<Mesh>& mesh, glm::vec3 scale) {
  if (!mesh || mesh->Vertices().empty()) return nullptr;
  Key key;
  key.mesh = (static_cast<std::uint64_t>(mesh->Id().index) << 32) | mesh->Id().generation;
  key.revision = mesh->Revision();
  for (int i = 0; i < 3; ++i) key.scale[i] = ScaleStep(scale[i]);
  auto found = entries_.find(key);
  if (found != entries_.end()) return found->second.shape;
  if (entries_.size() >= pruneAt_) PruneDeadMeshes();
  std::shared_ptr<btConvexHullShape> shape = Build(*mesh, scale, MeshCollider::kMaxHullPoints);
  ++built_;
  entries_.emplace(key, Entry{mesh, shape});
  return shape;
}

void HullCache::PruneDeadMeshes() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.mesh.expired(); });
  pruneAt_ = std::max<std::size_t>(64, entries_.size() * 2);
}

std::unique_ptr<btConvexHullShape> HullCache::Build(const Mesh& mesh, glm::vec3 scale, int maxPoints) {
  btConvexHullShape full;
  for (const MeshVertex& v : mesh.Vertices()) {
    const glm::vec3 p = v.position * scale;
    full.addPoint(btVector3(p.x, p.y, p.z), false);
  }
  full.recalcLocalAabb();
  // Keep only the corners of the hull; a mesh repeats each corner once per face around it.
  full.optimizeConvexHull();
  std::vector<btVector3> points;
  if (full.getNumPoints() > maxPoints) {
    // Sample the hull's extremes in a fixed set of directions: a near hull with few corners.
    full.setMargin(0.0f);
    btShapeHull simplified(&full);
    simplified.buildHull(0.0f);
    points.assign(simplified.getVertexPointer(), simplified.getVertexPointer() + simplified.numVertices());
  } else {
    points.assign(full.getUnscaledPoints(), full.getUnscaledPoints() + full.getNumPoints());
  }
  btVector3 low = points.front(), high = points.front();
  for (const btVector3& p : points) {
    low.setMin(p);
    high.setMax(p);
  }
  const btVector3 centre = (low + high) * 0.5f;
  const btVector3 half = (high - low) * 0.5f;
  // The collision surface lies the margin outside the points: pull them in by it along each axis,
  // so the surface meets the mesh's extremes and the item rests on the floor as it is drawn.
  const float margin = std::clamp(half[half.minAxis()] * 0.5f, kThinMargin, kStandardMargin);
  btVector3 inset(1, 1, 1);
  for (int a = 0; a < 3; ++a) {
    if (half[a] > margin) inset[a] = (half[a] - margin) / half[a];
  }
  auto shape = std::make_unique<btConvexHullShape>();
  for (const btVector3& p : points) shape->addPoint(centre + (p - centre) * inset, false);
  shape->recalcLocalAabb();
  shape->setMargin(margin);
  return shape;
}

}  // namespace engine::detail
