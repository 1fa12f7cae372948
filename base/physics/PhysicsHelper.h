// Box queries that take a Box (or a box collider, turned into its world box first) and forward
// its centre, half extents and rotation to the physics world's query of the same kind, returning
// its result unchanged. The default masks are those of the queries: every layer but 2 (the layer
// that ray casts ignore, -5) for casts and checks, every layer (-1) for overlaps; the default
// trigger choice is the physics world's own. The queries never draw (see DebugHelper). They act on
// the current world's physics; without one they find nothing.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "base/physics/Box.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsQuery.h"

namespace Tovik::Base {

class PhysicsHelper {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr engine::LayerMask kCastMask{-5};
  static constexpr engine::LayerMask kOverlapMask{-1};
  static constexpr engine::TriggerQuery kTriggers = engine::TriggerQuery::UseGlobal;

  /// True when the box swept along `direction` hits something within maxDistance; `hitInfo` is the
  /// first hit.
  static bool BoxCast(const Box& box, glm::vec3 direction, engine::RayHit& hitInfo, float maxDistance = kInfinity,
                      engine::LayerMask layerMask = kCastMask, engine::TriggerQuery queryTriggerInteraction = kTriggers);
  static bool BoxCast(const engine::BoxCollider& box, glm::vec3 direction, engine::RayHit& hitInfo,
                      float maxDistance = kInfinity, engine::LayerMask layerMask = kCastMask,
                      engine::TriggerQuery queryTriggerInteraction = kTriggers);
  /// Every hit of the sweep.
  static std::vector<engine::RayHit> BoxCastAll(const Box& box, glm::vec3 direction, float maxDistance = kInfinity,
                                                engine::LayerMask layerMask = kCastMask,
                                                engine::TriggerQuery queryTriggerInteraction = kTriggers);
  static std::vector<engine::RayHit> BoxCastAll(const engine::BoxCollider& box, glm::vec3 direction,
                                                float maxDistance = kInfinity, engine::LayerMask layerMask = kCastMask,
                                                engine::TriggerQuery queryTriggerInteraction = kTriggers);
  /// The hits written into the caller's array; returns how many.
  static int BoxCastNonAlloc(const Box& box, glm::vec3 direction, std::span<engine::RayHit> results,
                             float maxDistance = kInfinity, engine::LayerMask layerMask = kCastMask,
                             engine::TriggerQuery queryTriggerInteraction = kTriggers);
  static int BoxCastNonAlloc(const engine::BoxCollider& box, glm::vec3 direction, std::span<engine::RayHit> results,
                             float maxDistance = kInfinity, engine::LayerMask layerMask = kCastMask,
                             engine::TriggerQuery queryTriggerInteraction = kTriggers);
  /// True when the box overlaps any collider.
  static bool CheckBox(const Box& box, engine::LayerMask layermask = kCastMask,
                       engine::TriggerQuery queryTriggerInteraction = kTriggers);
  static bool CheckBox(const engine::BoxCollider& box, engine::LayerMask layermask = kCastMask,
                       engine::TriggerQuery queryTriggerInteraction = kTriggers);
  /// The colliders the box overlaps.
  static std::vector<engine::Collider*> OverlapBox(const Box& box, engine::LayerMask layerMask = kOverlapMask,
                                                   engine::TriggerQuery queryTriggerInteraction = kTriggers);
  static std::vector<engine::Collider*> OverlapBox(const engine::BoxCollider& box,
                                                   engine::LayerMask layerMask = kOverlapMask,
                                                   engine::TriggerQuery queryTriggerInteraction = kTriggers);
  /// The overlapped colliders written into the caller's array; returns how many.
  static int OverlapBoxNonAlloc(const Box& box, std::span<engine::Collider*> results,
                                engine::LayerMask layerMask = kOverlapMask,
                                engine::TriggerQuery queryTriggerInteraction = kTriggers);
  static int OverlapBoxNonAlloc(const engine::BoxCollider& box, std::span<engine::Collider*> results,
                                engine::LayerMask layerMask = kOverlapMask,
                                engine::TriggerQuery queryTriggerInteraction = kTriggers);
};

}  // namespace Tovik::Base
