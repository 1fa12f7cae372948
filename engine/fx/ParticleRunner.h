// The particle runner: the world service that steps every enabled particle system in the frame's
// animation stage, then hands out the particle hits and takes the stop actions.
//
// Order within the stage: every system steps (in enable order; one enabled during this frame
// waits for the next), then each object hit in this step gets OnParticleHit(systemObject) on its
// active components, once per system that hit it, and then the stop actions that came due are
// queued for the end of the frame. No callback runs inside a ray cast or a system's step.
// Drawing: the runner adds a pass to the world's renderer (made if missing) in the transparent
// stage, where every enabled system's particles are drawn as one batch of quads per camera.
// Ray casts for collisions go through the runner's ray caster: the physics package's when it is
// built in, or one set with SetRayCaster (tests, tools). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/fx/ParticleCollision.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/RenderPass.h"

namespace engine {

class Material;
class Mesh;
class ParticleSystem;
class Renderer;

class ParticleRunner : public WorldService {
 public:
  explicit ParticleRunner(World& world);
  ~ParticleRunner() override;

  /// Adds an enabled system (its OnEnable calls this).
  void Add(ParticleSystem& system);
  /// Takes a system out (its OnDisable calls this).
  void Remove(ParticleSystem& system);
  /// How many systems are stepped each frame.
  int SystemCount() const { return static_cast<int>(systems_.size()); }

  /// Replaces the ray caster used for collisions; an empty one turns collisions off.
  void SetRayCaster(ParticleRayCaster caster) { rayCaster_ = std::move(caster); }
  const ParticleRayCaster& RayCaster() const { return rayCaster_; }

  /// One animation-stage run: steps every system by `deltaTime` seconds, delivers the hits and
  /// queues the stop actions (the stage hook calls it with the frame's game delta).
  void Run(float deltaTime);

  /// Draws every enabled system into one camera's view (the renderer's pass calls it).
  void Draw(const RenderView& view, PassDrawer& drawer);

 private:
  struct Entry {
    Ref<ParticleSystem> system;
    std::shared_ptr<Mesh> mesh;  // this system's quads, rebuilt for each camera
  };

  void DeliverHits(ParticleSystem& system);
  void QueueStopAction(ParticleSystem& system);
  const Material* DefaultMaterial();

  World& world_;
  int hook_ = 0;
  std::vector<Entry> systems_;
  ParticleRayCaster rayCaster_;
  // Made before this runner (or by it, before it is stored), so it outlives the runner.
  Renderer* renderer_ = nullptr;
  int pass_ = 0;
  std::shared_ptr<Material> defaultMaterial_;
  bool defaultMaterialTried_ = false;
  // The quads being built, exchanged with a system's mesh (Mesh::ExchangeGeometry).
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

/// Sets the ray caster that the world's particle runner gives to systems for collisions (see
/// ParticleRunner::SetRayCaster).
void SetParticleRayCaster(World& world, ParticleRayCaster caster);

}  // namespace engine
