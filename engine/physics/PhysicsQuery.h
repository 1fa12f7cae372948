// What the physics queries (ray casts, box casts, box overlaps) take and give back.
//
// A query sees colliders whose object's layer is in its layer mask. Ray casts, box casts and box
// checks default to every layer but layer 2 (kDefaultQueryMask); box overlaps default to every
// layer (kAllLayers). Trigger colliders are hit or skipped per TriggerQuery; UseGlobal follows
// PhysicsWorld::QueriesHitTriggers(). A query sees the colliders where the last step left them,
// after picking up transforms moved by code since then. Distances are in metres; points and
// normals in world space. The pointers in a hit are valid for the caller's frame only; keep a
// Ref<T> across frames.
#pragma once

#include <glm/vec3.hpp>
#include <limits>

#include "engine/core/LayerMask.h"

namespace engine {

class Collider;
class RigidBody;

/// Whether a query hits trigger colliders.
enum class TriggerQuery { UseGlobal, Ignore, Collide };

/// The mask ray casts, box casts and box checks use when given none: every layer but layer 2.
inline constexpr LayerMask kDefaultQueryMask{~(1 << 2)};
/// Every layer: what box overlaps use when given no mask.
inline constexpr LayerMask kAllLayers{-1};
/// "No limit" for a query's distance (the physics world caps it at a large finite length).
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

/// One thing a ray or a box cast met.
struct RayHit {
  Collider* collider = nullptr;  // the collider that was hit
  RigidBody* body = nullptr;     // the rigid body that collider belongs to, or null for a static one
  glm::vec3 point{0.0f};         // world point of contact
  glm::vec3 normal{0.0f};        // world surface normal at the point, unit length
  float distance = 0.0f;         // metres from the ray's origin (or the box's start) along the direction
};

}  // namespace engine
