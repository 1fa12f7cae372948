/*
 * Turns elapsed time into frame deltas, game time and a number of fixed physics steps.
 * World::RunFrame calls BeginFrame once per frame, then BeginPhysicsStep and EndPhysicsStep around
 * each step it returned. The Time functions read the clock of the current world and fall back to
 * fixed values when there is none.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

// Forgetting the last real timestamp makes the next real frame start with a delta of 0 instead of
// the whole time since then.
void Clock::SetMode(Mode mode) {
  mode_ = mode;
  realStarted_ = false;
}

double Clock::FixedFrameDelta() const {
  // A rate of 0 or below means no target and takes the default; a target of 50 gives 0.02 s.
  return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : kDefaultFrameRate);
}

int Clock::BeginFrame() {
  double delta = FixedFrameDelta();
  if (mode_ == Mode::Real) {
    auto now = std::chrono::steady_clock::now();
    delta = realStarted_ ? std::chrono::duration<double>(now - lastFrame_).count() : 0.0;
    // A long stall counts as at most kMaxRealDelta, so game time does not leap.
    delta = std::min(delta, kMaxRealDelta);
    lastFrame_ = now;
    realStarted_ = true;
  }
  return BeginFrame(delta);
}

// Negative deltas count as 0. Scaled time feeds the accumulator: with a fixed step of 0.02 s, a
// scaled delta of 0.05 s on an empty accumulator returns 2 steps and leaves 0.01 s for the next
// frame.
int Clock::BeginFrame(double unscaledDelta) {
  unscaledDelta = std::max(0.0, unscaledDelta);
  ++frameCount_;
  unscaledDelta_ = unscaledDelta;
  delta_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta_;
  gameTime_ += delta_;
  accumulator_ += delta_;
  // A tiny tolerance keeps 0.02 s of summed 1/60 s frames from falling just short of a step.
  constexpr double kTolerance = 1e-9;
  constexpr int kMaxStepsPerFrame = 8;
  int steps = 0;
  while (accumulator_ + kTolerance >= fixedDelta_ && steps < kMaxStepsPerFrame) {
    accumulator_ -= fixedDelta_;
    ++steps;
  }
  // Time owed beyond the cap is dropped rather than carried into a spiral of catch-up frames.
  if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, fixedDelta_);
  return steps;
}

void Clock::BeginPhysicsStep() {
  fixedTime_ += fixedDelta_;
  inPhysicsStep_ = true;
}

void Clock::EndPhysicsStep() { inPhysicsStep_ = false; }

namespace {
Clock* CurrentClock() {
  World* world = World::Current();
  return world ? &world->GetClock() : nullptr;
}
}  // namespace

float Time::GameTime() { return CurrentClock() ? static_cast<float>(CurrentClock()->GameTime()) : 0.0f; }
float Time::DeltaTime() { return CurrentClock() ? static_cast<float>(CurrentClock()->DeltaTime()) : 0.0f; }
float Time::UnscaledDeltaTime() {
  return CurrentClock() ? static_cast<float>(CurrentClock()->UnscaledDeltaTime()) : 0.0f;
}
float Time::FixedDeltaTime() {
  return static_cast<float>(CurrentClock() ? CurrentClock()->FixedDeltaTime() : Clock::kDefaultFixedDelta);
}
float Time::TimeScale() { return CurrentClock() ? static_cast<float>(CurrentClock()->TimeScale()) : 1.0f; }
void Time::SetTimeScale(float scale) {
  if (Clock* c = CurrentClock()) c->SetTimeScale(scale);
}
std::uint64_t Time::FrameCount() { return CurrentClock() ? CurrentClock()->FrameCount() : 0; }
int Time::TargetFrameRate() { return CurrentClock() ? CurrentClock()->TargetFrameRate() : -1; }
void Time::SetTargetFrameRate(int fps) {
  if (Clock* c = CurrentClock()) c->SetTargetFrameRate(fps);
}

}  // namespace engine
