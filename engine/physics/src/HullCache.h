// The convex hulls of a world's mesh colliders: one per mesh (and revision of its geometry) and
// lossy scale, built on first use and shared by every collider that asks for it, so switching a
// collider off and on, instantiating a template or merging items builds nothing. Entries hold their
// mesh weakly and go when it dies. Main thread only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>

#include "engine/mesh/Mesh.h"

namespace engine::detail {

class HullCache {
 public:
  /// The hull of `mesh` at `scale` (its collision surface where the scaled mesh's surface is);
  /// null when the mesh has no vertices.
  std::shared_ptr<btConvexHullShape> Get(const std::shared_ptr<Mesh>& mesh, glm::vec3 scale);
  /// How many hulls this cache has built.
  std::size_t BuiltCount() const { return built_; }

  /// Builds a hull without caching it: at most `maxPoints` corners, inset by the margin it gets.
  static std::unique_ptr<btConvexHullShape> Build(const Mesh& mesh, glm::vec3 scale, int maxPoints);

 private:
  struct Key {
    std::uint64_t mesh = 0;  // object id and generation
    std::uint64_t revision = 0;
    std::int32_t scale[3] = {0, 0, 0};  // in units of 1 / kScaleSteps
    bool operator==(const Key& other) const;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    std::shared_ptr<btConvexHullShape> shape;
  };

  void PruneDeadMeshes();

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::size_t built_ = 0;
  std::size_t pruneAt_ = 64;
};

}  // namespace engine::detail
