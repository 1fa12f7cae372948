// ParticleSystem: a component that emits, moves and ages particles on the CPU; the renderer draws
// them as quads.
//
// Playing: Play() starts a run (again from its start when it had stopped). After `startDelay` the
// system emits for `duration` seconds: `rateOverTime` particles per second, plus each burst's
// `count` at its `time` (seconds into the run, which must lie within the duration). A looping
// system starts its run over at the end of each duration (the delay only comes before the first);
// one that does not loop stops emitting at the end. Stop() ends emitting at once and lets the live
// particles run out; Clear() removes the live particles. No more than `maxParticles` live at once:
// what would go over is not emitted. With `playOnCreate` the system plays whenever it is enabled
// and not already playing (from its creation on).
//
// Particles: each starts at a point of the emitter `shape`, flying along the shape's direction at
// `startSpeed`, with a `startLifetime`, `startSize` (metres), `startRotation` (degrees, about the
// view axis, or about its own tumbling axis for Tumble quads), `angularVelocity` (degrees per
// second) and `startColor`, each drawn for each particle. It falls with `gravityFactor` times
// (0, -9.81, 0). Over its life its colour is the start colour times colorOverLifetime and its size
// the start size times sizeOverLifetime, both read at age / lifetime (an empty curve leaves the
// size as it is). In the World space particles stay where they were emitted when the object moves;
// in the Local space they move with it (positions are then kept in the object's space).
//
// Stepping: the particle runner steps every enabled system in the frame's animation stage, on
// game time; a system enabled during a frame steps from the next one. Particles emitted within a
// step are aged by the part of the step after their emission time, so a particle of lifetime L
// emitted at the start of a run dies exactly L seconds later.
//
// Stopping: when the system has stopped (by Stop() or at the end of a run that does not loop) and
// its last particle has died, `stopAction` is taken once at the end of that frame: Deactivate
// turns its object off, Destroy destroys the object.
//
// Drawing: each camera draws the live particles in its transparent stage as quads of `size`
// metres, alpha-blended, in `material` (its colour tints every particle).
//
// Randomness comes from engine::Random, so a seeded run is repeatable. Main thread only.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/curves/CurveFields.h"
#include "engine/fx/EmitterShape.h"
#include "engine/fx/MinMax.h"
#include "engine/fx/ParticleCollision.h"
#include "engine/render/Material.h"

namespace engine {

enum class SimulationSpace { World, Local };
template <>
struct EnumNames<SimulationSpace> {
  static std::vector<std::string_view> Names() { return {"world", "local"}; }
};

/// What a system does once it has stopped and its last particle has died.
enum class StopAction { None, Deactivate, Destroy };
template <>
struct EnumNames<StopAction> {
  static std::vector<std::string_view> Names() { return {"none", "deactivate", "destroy"}; }
};

/// How a particle's quad is turned.
enum class ParticleFacing {
  Camera,  // the quad faces the camera, turned by the particle's rotation about the view axis
  Tumble,  // the quad faces its own normal, which spins about a random axis (confetti)
};
template <>
struct EnumNames<ParticleFacing> {
  static std::vector<std::string_view> Names() { return {"camera", "tumble"}; }
};

/// `count` particles at `time` seconds into each run.
struct ParticleBurst {
  M3D_RECORD(ParticleBurst)
  static void Describe(TypeBuilder<ParticleBurst>& type);
  float time = 0.0f;
  int count = 10;
};

/// One live particle. Position and velocity are in the system's simulation space.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec3 axis{0.0f, 0.0f, 1.0f};  // Tumble: the axis the quad's normal spins about
  glm::vec4 startColor{1.0f};
  glm::vec4 color{1.0f};
  float age = 0.0f;       // seconds
  float lifetime = 1.0f;  // seconds (shortened by collisions that cost lifetime)
  float startLifetime = 1.0f;
  float startSize = 1.0f;
  float size = 1.0f;             // metres
  float rotation = 0.0f;         // degrees
  float angularVelocity = 0.0f;  // degrees per second
  float gravityFactor = 0.0f;
};

class ParticleSystem : public Component {
  M3D_TYPE(ParticleSystem, Component)

 public:
  static void Describe(TypeBuilder<ParticleSystem>& type);

  // Run.
  float duration = 5.0f;  // seconds, at least 0.05
  bool looping = true;
  bool playOnCreate = true;
  MinMaxFloat startDelay = MinMaxFloat::Constant(0.0f);
  StopAction stopAction = StopAction::None;

  // Start values of each particle.
  MinMaxFloat startLifetime = MinMaxFloat::Constant(5.0f);
  MinMaxFloat startSpeed = MinMaxFloat::Constant(5.0f);
  MinMaxFloat startSize = MinMaxFloat::Constant(1.0f);
  MinMaxFloat startRotation = MinMaxFloat::Constant(0.0f);
  MinMaxFloat angularVelocity = MinMaxFloat::Constant(0.0f);
  MinMaxColor startColor = MinMaxColor::Constant(glm::vec4(1.0f));
  float gravityFactor = 0.0f;

  // Emission.
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  EmitterShape shape;
  SimulationSpace simulationSpace = SimulationSpace::World;

  // Over the lifetime.
  Gradient colorOverLifetime;
  Curve sizeOverLifetime;

  ParticleCollision collision;

  // Drawing.
  ParticleFacing facing = ParticleFacing::Camera;
  std::shared_ptr<Material> material;  // null: the plain particle material (materials/particle.json)

  /// Starts a run; nothing happens while it is already playing.
  void Play();
  /// Stops emitting; the live particles run out.
  void Stop();
  /// Removes every live particle (and forgets the collision events); emitting goes on if playing.
  void Clear();
  /// True from Play() until Stop() or the end of a run that does not loop (the delay included).
  bool IsPlaying() const { return playing_; }
  /// The number of live particles.
  int AliveCount() const { return static_cast<int>(particles_.size()); }
  /// The live particles, valid until the next step or change.
  std::span<const Particle> Particles() const { return particles_; }
  /// Seconds into the current run (the delay included).
  double RunTime() const { return time_; }

  /// The collision events of the last step.
  std::span<const ParticleCollisionEvent> CollisionEvents() const { return events_; }
  /// How many collision events the last step had with `other`.
  int CollisionEventCount(const SceneObject& other) const;

  /// Advances by `deltaTime` seconds of game time: ages and moves the particles, emits new ones.
  /// The runner calls it; `rayCaster` may be empty (no collisions then).
  void Step(float deltaTime, const ParticleRayCaster& rayCaster);

  /// True once, when the system has stopped and has no particle left, and its stop action is due;
  /// the runner calls it after the step and takes the action.
  bool TakeStopAction();

  /// The frame count in which it was last enabled during a frame (0: between frames).
  std::uint64_t EnabledInFrame() const { return enabledInFrame_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Emits one particle, aged by `age` seconds at once; false when the live count is at the cap.
  bool EmitOne(float age, const glm::vec3& gravity, const ParticleRayCaster& rayCaster);
  void Emit(double runFrom, double runTo, const glm::vec3& gravity, const ParticleRayCaster& rayCaster);
  void Advance(Particle& p, float dt, const glm::vec3& gravity, const ParticleRayCaster& rayCaster);
  void Collide(Particle& p, glm::vec3 from, const ParticleRayCaster& rayCaster);
  /// Gravity in the simulation space, metres per second squared (before the particles' factor).
  glm::vec3 Gravity() const;

  std::vector<Particle> particles_;
  std::vector<ParticleCollisionEvent> events_;
  bool playing_ = false;
  bool played_ = false;     // a run was started since the last stop action
  double time_ = 0.0;       // seconds into the run
  double delay_ = 0.0;      // this run's start delay
  double emitCarry_ = 0.0;  // fraction of a particle owed by the rate
  std::uint64_t enabledInFrame_ = 0;
};

}  // namespace engine
