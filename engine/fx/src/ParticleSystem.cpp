/*
 * Simulates one emitter's particles and the bookkeeping around a run. Step drives it all: it
 * clears the last step's collision events, advances the living particles, emits those due in the
 * part of the run just covered, then erases the dead. New particles go through the same Advance as
 * old ones, each by the age it has already reached, so births are spread evenly within a step.
 * Advance hands moving particles to Collide, which can bounce them, shorten their lives and record
 * events. Play starts the clock that emission reads, and TakeStopAction reports the end once the
 * last particle is gone.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleRunner.h"

namespace engine {

namespace {

constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
// Ages are sums of float frame deltas; a particle whose age is this close to its lifetime has
// lived it out (sixty steps of 1/60 s must end a one-second particle).
constexpr float kAgeSlack = 1e-4f;
// The most runs one step may cover: a huge step on a short looping system must still end.
constexpr int kMaxCyclesPerStep = 1000;
// A bounced particle is put this far off the surface so that its next step does not start inside.
constexpr float kSurfaceOffset = 1e-3f;

bool Dead(const Particle& p) { return p.age + kAgeSlack >= p.lifetime; }

}  // namespace

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& type) {
  type.Field("time", &ParticleBurst::time).Range(0.0f, 1e5f);
  type.Field("count", &ParticleBurst::count).Range(0, 100000);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
  // The lower bound equals the floor that Emit puts under the cycle length; change the two
  // together.
  type.Field("duration", &ParticleSystem::duration).Range(0.05f, 1e5f);
  type.Field("looping", &ParticleSystem::looping);
  type.Field("playOnCreate", &ParticleSystem::playOnCreate);
  type.Field("startDelay", &ParticleSystem::startDelay);
  type.Field("stopAction", &ParticleSystem::stopAction);
  type.Field("startLifetime", &ParticleSystem::startLifetime);
  type.Field("startSpeed", &ParticleSystem::startSpeed);
  type.Field("startSize", &ParticleSystem::startSize);
  type.Field("startRotation", &ParticleSystem::startRotation);
  type.Field("angularVelocity", &ParticleSystem::angularVelocity);
  type.Field("startColor", &ParticleSystem::startColor);
  type.Field("gravityFactor", &ParticleSystem::gravityFactor);
  type.Field("rateOverTime", &ParticleSystem::rateOverTime).Range(0.0f, 1e6f);
  type.Field("bursts", &ParticleSystem::bursts);
  type.Field("maxParticles", &ParticleSystem::maxParticles).Range(0, 1000000);
  type.Field("shape", &ParticleSystem::shape);
  type.Field("simulationSpace", &ParticleSystem::simulationSpace);
  type.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  type.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  type.Field("collision", &ParticleSystem::collision);
  type.Field("facing", &ParticleSystem::facing);
  type.Field("material", &ParticleSystem::material);
}

void ParticleCollision::Describe(TypeBuilder<ParticleCollision>& type) {
  type.Field("enabled", &ParticleCollision::enabled);
  type.Field("layers", &ParticleCollision::layers);
  type.Field("bounce", &ParticleCollision::bounce).Range(0.0f, 1.0f);
  type.Field("dampen", &ParticleCollision::dampen).Range(0.0f, 1.0f);
  // A fraction of the lifetime the particle started with, taken off at every hit.
  type.Field("lifetimeLoss", &ParticleCollision::lifetimeLoss).Range(0.0f, 1.0f);
  type.Field("killOnCollision", &ParticleCollision::killOnCollision);
}

// A system that is still playing when enabled again carries on with its clock and particles; only
// one that is not playing is cleared and started afresh.
void ParticleSystem::OnEnable() {
  World* world = Owner().GetWorld();
  enabledInFrame_ = world && world->InFrame() ? world->GetClock().FrameCount() : 0;
  if (world) world->Service<ParticleRunner>().Add(*this);
  if (playOnCreate && !playing_) {
    Clear();
    Play();
  }
}

void ParticleSystem::OnDisable() {
  if (World* world = Owner().GetWorld()) {
    // Looks the runner up without making one, since a runner that does not exist has nothing to
    // remove.
    if (ParticleRunner* runner = world->FindService<ParticleRunner>()) runner->Remove(*this);
  }
}

// Does not restart a system that is already playing. Particles left from an earlier run stay alive
// unless Clear is called first, as OnEnable does.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  played_ = true;
  time_ = 0.0;
  emitCarry_ = 0.0;
  // Drawn once per run, so every loop of that run shares the same delay; a negative draw counts as
  // none.
  delay_ = std::max(0.0f, startDelay.Draw());
}

// Ends emission only: particles already out keep moving in Step until their lifetimes run out.
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  particles_.clear();
  events_.clear();
}

// Counts hits from the latest step only. A particle adds at most one event per step, so this is
// also the number of particles that struck the object.
int ParticleSystem::CollisionEventCount(const SceneObject& other) const {
  const ObjectId id = other.Id();
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [&](const ParticleCollisionEvent& e) { return e.other.Id() == id; }));
}

// Answers true at most once per Play, and only after emission has ended and the last particle is
// gone. The played_ flag is used up even when the action is None.
bool ParticleSystem::TakeStopAction() {
  if (playing_ || !played_ || !particles_.empty()) return false;
  played_ = false;
  return stopAction != StopAction::None;
}

glm::vec3 ParticleSystem::Gravity() const {
  // Local particles are stored in the object's space, so world gravity is turned into that space
  // to keep pulling the same way when the object is rotated.
  if (simulationSpace == SimulationSpace::Local) return GetTransform().InverseTransformVector(kGravity);
  return kGravity;
}

void ParticleSystem::Step(float deltaTime, const ParticleRayCaster& rayCaster) {
  events_.clear();
  // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
  // with negative steps.
  if (!(deltaTime >= 0.0f)) {
    Log::Error("ParticleSystem::Step(): the step must be a finite time of 0 or more");
    return;
  }
  const glm::vec3 gravity = Gravity();
  // Runs before Emit because new particles are advanced by their own age there; the other order
  // would move them twice. Emit also appends to particles_, which could invalidate the references
  // used here.
  for (Particle& p : particles_) Advance(p, deltaTime, gravity, rayCaster);

  if (playing_) {
    const double before = time_;
    time_ += deltaTime;
    // Cuts the start delay out of the window. With a delay of 0.5, a step from 0.4 to 0.6 emits
    // for 0 to 0.1.
    const double from = std::max(before, delay_) - delay_;
    double to = time_ - delay_;
    if (!looping) to = std::min(to, static_cast<double>(duration));
    if (to > from) Emit(from, to, gravity, rayCaster);
    if (!looping && time_ - delay_ >= duration) playing_ = false;
  }

  std::erase_if(particles_, Dead);
}

void ParticleSystem::Emit(double runFrom, double runTo, const glm::vec3& gravity,
                          const ParticleRayCaster& rayCaster) {
  const double now = time_ - delay_;  // seconds of emitting time at the end of this step
  if (rateOverTime > 0.0f) {
    // Fractions of a particle carry over between steps. At rate 10 over 0.25 s the carry is 2.5:
    // two are emitted, aged 0.15 and 0.05 s, and 0.5 stays.
    emitCarry_ += rateOverTime * (runTo - runFrom);
    // The slack keeps r x d from coming out one short through rounding.
    const int count = static_cast<int>(std::floor(emitCarry_ + 1e-9));
    // The slack can round the count up past the carry, which would leave it slightly negative.
    emitCarry_ = std::max(0.0, emitCarry_ - count);
    // The newest particle was emitted carry / rate before the end of the window, the others one
    // rate interval earlier each.
    for (int i = count - 1; i >= 0; --i) {
      // The first term is nonzero only when a run that does not loop ended inside this step; it
      // adds the time since that end.
      const double age = (now - runTo) + (emitCarry_ + i) / rateOverTime;
      if (!EmitOne(static_cast<float>(age), gravity, rayCaster)) break;
    }
  }
  if (bursts.empty()) return;
  const double length = std::max(0.05f, duration);
  const int first = static_cast<int>(std::floor(runFrom / length));
  // Visits each loop the window touches. With a duration of 2, a window from 3.9 to 4.1 covers 1.9
  // to 2 of cycle 1 and 0 to 0.1 of cycle 2.
  for (int cycle = first; cycle < first + kMaxCyclesPerStep && cycle * length < runTo; ++cycle) {
    const double start = cycle * length;
    const double segmentFrom = std::max(runFrom, start) - start;
    const double segmentTo = std::min(runTo, start + length) - start;
    for (const ParticleBurst& burst : bursts) {
      // The window is half open, so a burst on the border of two steps fires once, in the later
      // one. A burst timed at or past the cycle length does not fire.
      if (burst.time < segmentFrom || burst.time >= segmentTo) continue;
      const float age = static_cast<float>(now - (start + burst.time));
      for (int i = 0; i < burst.count; ++i) {
        if (!EmitOne(age, gravity, rayCaster)) break;
      }
    }
  }
}

bool ParticleSystem::EmitOne(float age, const glm::vec3& gravity, const ParticleRayCaster& rayCaster) {
  // Particles that died earlier in this step still count here, as they are erased only at its end.
  // Emission refused by the cap is not made up later.
  if (static_cast<int>(particles_.size()) >= maxParticles) return false;
  const EmitterSample sample = shape.Sample();
  Particle p;
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(sample.position);
    p.velocity = t.TransformDirection(sample.direction);
  } else {
    p.position = sample.position;
    p.velocity = sample.direction;
  }
  p.velocity *= startSpeed.Draw();
  // Collisions shorten lifetime, while startLifetime keeps the drawn value as the base for that
  // loss.
  p.lifetime = p.startLifetime = std::max(0.0f, startLifetime.Draw());
  p.startSize = p.size = startSize.Draw();
  p.rotation = startRotation.Draw();
  p.angularVelocity = angularVelocity.Draw();
  p.startColor = p.color = startColor.Draw();
  p.gravityFactor = gravityFactor;
  if (facing == ParticleFacing::Tumble) {
    const EmitterShape ball{EmitterShapeKind::Sphere, 0.0f, 0.0f, glm::vec3(0.0f)};
    p.axis = ball.Sample().direction;
  }
  // Moves the particle to where it should be by the end of the step: at speed 10 and age 0.05 it
  // starts 0.5 out. This also sets its first colour and size, even at age 0.
  Advance(p, std::max(0.0f, age), gravity, rayCaster);
  particles_.push_back(p);
  return true;
}

void ParticleSystem::Advance(Particle& p, float dt, const glm::vec3& gravity,
                             const ParticleRayCaster& rayCaster) {
  const glm::vec3 from = p.position;
  // Velocity changes before position, so the move already uses the new speed.
  p.velocity += gravity * (p.gravityFactor * dt);
  p.position += p.velocity * dt;
  p.age += dt;
  p.rotation += p.angularVelocity * dt;
  if (collision.enabled && rayCaster && !Dead(p)) Collide(p, from, rayCaster);

  // Uses the current lifetime, so a collision that shortens it jumps the curves ahead: at age 0.5,
  // a cut from 2 to 1 moves t from 0.25 to 0.5.
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  p.color = p.startColor * colorOverLifetime.Evaluate(t);
  p.size = sizeOverLifetime.KeyCount() > 0 ? p.startSize * sizeOverLifetime.Evaluate(t) : p.startSize;
}

void ParticleSystem::Collide(Particle& p, glm::vec3 from, const ParticleRayCaster& rayCaster) {
  const bool local = simulationSpace == SimulationSpace::Local;
  const Transform& t = GetTransform();
  // The ray caster works in world space, so local positions are converted on the way in and
  // results on the way out.
  glm::vec3 a = local ? t.TransformPoint(from) : from;
  glm::vec3 b = local ? t.TransformPoint(p.position) : p.position;
  const glm::vec3 step = b - a;
  const float length = glm::length(step);
  if (length <= 1e-6f) return;

  ParticleRayHit hit;
  if (!rayCaster(Ray{a, step / length}, length, collision.layers, hit)) return;
  const glm::vec3 velocity = local ? t.TransformVector(p.velocity) : p.velocity;
  // Records the velocity before the bounce. A hit without an object still bounces the particle but
  // leaves no event.
  if (hit.object) events_.push_back({Ref<SceneObject>(hit.object), hit.point, hit.normal, velocity});

  p.lifetime -= collision.lifetimeLoss * p.startLifetime;
  // Lowering the lifetime to the current age makes Dead true just below, and Step then erases the
  // particle.
  if (collision.killOnCollision) p.lifetime = std::min(p.lifetime, p.age);
  if (Dead(p)) {
    p.position = local ? t.InverseTransformPoint(hit.point) : hit.point;
    return;
  }
  // Without a usable normal, the surface is taken to face straight back along the path.
  const glm::vec3 n = glm::length(hit.normal) > 0.0f ? glm::normalize(hit.normal) : -step / length;
  const glm::vec3 along = glm::dot(velocity, n) * n;
  // Reverses the part along the normal and scales the rest. Velocity (3, -4, 0) on a floor with
  // bounce 0.5 gives (3, 2, 0); dampen 0.5 then halves it to (1.5, 1, 0).
  const glm::vec3 bounced = (velocity - along - along * collision.bounce) * (1.0f - collision.dampen);
  const glm::vec3 placed = hit.point + n * kSurfaceOffset;
  p.position = local ? t.InverseTransformPoint(placed) : placed;
  p.velocity = local ? t.InverseTransformVector(bounced) : bounced;
}

}  // namespace engine
