// The physics world: one Bullet dynamics world per engine World, with the queries game code asks.
//
// It is a world service: World::Service<PhysicsWorld>() makes it (rigid bodies and colliders make
// it on their first enable), and it steps once per fixed step from the PhysicsStep stage with the
// clock's fixed delta (0.02 s by default). Gravity is (0, -9.81, 0) m/s^2. Each step:
//   1. transforms moved by code since the last step are picked up (a dynamic body is teleported,
//      keeping its velocity; a kinematic body is swept to its new pose, carrying what it touches;
//      a static collider moves); pending MovePosition / MoveRotation are applied the same way;
//   2. Bullet steps once;
//   3. every awake dynamic body writes its pose into its object's transform.
// A body rests once it has stayed slower than 1 m/s and 1.5 rad/s for half a second, moving less
// than 5 cm and 10 degrees in each half second, and is no faster than 10 cm/s and 20 degrees/s at
// the end. A resting body falls asleep when the bodies it touches rest too, even while farther
// parts of its heap still move; it wakes when a body that does not rest touches it or presses on
// it hard, and when code moves it, pushes it or wakes it.
// Collisions between layers follow a 32 x 32 matrix (all pairs collide at first). Rigid bodies
// and colliders register with it when enabled and leave when disabled or destroyed. Main thread
// only; queries may be called from any callback, but not from inside the step.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsQuery.h"

namespace engine {

class PhysicsWorld final : public WorldService {
 public:
  /// Made by World::Service<PhysicsWorld>(); joins the world's PhysicsStep stage.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics of the current world (made on first use), or null when there is no world.
  static PhysicsWorld* Current();

  World& GetWorld() const { return world_; }

  /// Gravity in m/s^2 for every body that uses gravity.
  glm::vec3 Gravity() const;
  void SetGravity(glm::vec3 gravity);

  /// Whether queries given TriggerQuery::UseGlobal hit trigger colliders (true at first).
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  /// Lets layers a and b (0 to 31) collide or not; symmetric. Takes effect from the next step.
  void SetLayersCollide(int a, int b, bool collide);
  /// True when layers a and b collide (false for layers out of 0 to 31).
  bool LayersCollide(int a, int b) const;

  /// Runs one fixed step now. The frame loop calls it once per fixed step; tools and benchmarks
  /// may call it directly. Not to be called from inside a step.
  void StepOnce();
  /// Picks up transforms moved by code since the last step (queries and StepOnce do it themselves).
  void SyncTransforms();
  /// How many convex hulls this world has built for its mesh colliders (one per mesh and scale).
  std::size_t HullsBuilt() const;

  // Ray casts. The ray's direction need not be unit length; a zero direction hits nothing.
  /// The nearest hit within maxDistance metres; false when there is none.
  bool RayCast(const Ray& ray, RayHit& out, float maxDistance = kInfiniteDistance,
               LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// Every hit within maxDistance, nearest first (one per collider).
  std::vector<RayHit> RayCastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                 LayerMask mask = kDefaultQueryMask,
                                 TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// The nearest hits written into the caller's array, nearest first; returns how many were written.
  int RayCastInto(const Ray& ray, std::span<RayHit> results, float maxDistance = kInfiniteDistance,
                  LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::UseGlobal);

  // Box casts: a box of half extents (metres) turned by orientation, swept from center along
  // direction. Colliders the box overlaps at its start are not reported.
  /// The nearest hit within maxDistance; false when there is none.
  bool BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction, RayHit& out,
               glm::quat orientation = glm::quat(1, 0, 0, 0), float maxDistance = kInfiniteDistance,
               LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// Every hit within maxDistance, nearest first (one per collider).
  std::vector<RayHit> BoxCastAll(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
                                 glm::quat orientation = glm::quat(1, 0, 0, 0),
                                 float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultQueryMask,
                                 TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// The nearest hits written into the caller's array, nearest first; returns how many were written.
  int BoxCastInto(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction, std::span<RayHit> results,
                  glm::quat orientation = glm::quat(1, 0, 0, 0), float maxDistance = kInfiniteDistance,
                  LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::UseGlobal);

  // Box overlaps: the colliders touching or inside a box of half extents turned by orientation.
  /// Every overlapping collider, once each, in no particular order.
  std::vector<Collider*> BoxOverlap(glm::vec3 center, glm::vec3 halfExtents,
                                    glm::quat orientation = glm::quat(1, 0, 0, 0),
                                    LayerMask mask = kAllLayers,
                                    TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// The overlapping colliders written into the caller's array (as many as fit); returns the count.
  int BoxOverlapInto(glm::vec3 center, glm::vec3 halfExtents, std::span<Collider*> results,
                     glm::quat orientation = glm::quat(1, 0, 0, 0), LayerMask mask = kAllLayers,
                     TriggerQuery triggers = TriggerQuery::UseGlobal);
  /// True when any collider overlaps the box.
  bool BoxCheck(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation = glm::quat(1, 0, 0, 0),
                LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::UseGlobal);

  struct Impl;  // the Bullet side; defined in the package's sources

 private:
  friend class RigidBody;
  friend class Collider;

  World& world_;
  std::unique_ptr<Impl> impl_;
  int hookToken_ = 0;
  bool queriesHitTriggers_ = true;
  bool stepping_ = false;
};

}  // namespace engine
