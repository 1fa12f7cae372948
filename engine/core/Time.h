// Game time.
//
// The world's clock advances once per frame. Game time and the frame delta are scaled by the time
// scale; the physics step is fixed (0.02 s of game time), and the frame loop runs as many physics
// steps as the accumulated game time owes. Two kinds of clock: a fixed-step clock whose every frame
// lasts exactly 1 / target frame rate (tests, headless runs, recorded play), and a real clock that
// measures wall time (capped, so that a stall does not owe a burst of physics steps). The Time
// functions read the current world's clock and may be called from any callback. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  enum class Mode { FixedStep, Real };
  static constexpr double kDefaultFixedDelta = 0.02;
  static constexpr int kDefaultFrameRate = 60;
  /// The longest frame a real clock reports, in seconds.
  static constexpr double kMaxRealDelta = 0.1;

  explicit Clock(Mode mode = Mode::FixedStep) : mode_(mode) {}

  Mode GetMode() const { return mode_; }
  void SetMode(Mode mode);

  /// Frames per second the game asks for; 0 or less means the platform's default (60).
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// The length of one frame on the fixed-step clock, in seconds.
  double FixedFrameDelta() const;

  double TimeScale() const { return timeScale_; }
  /// Scales game time; negative values are taken as 0.
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

  double GameTime() const { return gameTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  double DeltaTime() const { return inPhysicsStep_ ? fixedDelta_ : delta_; }
  double UnscaledDeltaTime() const { return unscaledDelta_; }
  double FixedDeltaTime() const { return fixedDelta_; }
  void SetFixedDeltaTime(double seconds) { fixedDelta_ = seconds > 0 ? seconds : kDefaultFixedDelta; }
  /// Game time of the physics step being run, or of the last one.
  double FixedTime() const { return fixedTime_; }
  std::uint64_t FrameCount() const { return frameCount_; }

  /// Starts a frame: advances time by one frame and returns how many physics steps it owes.
  int BeginFrame();
  /// Starts a frame of an explicit unscaled length (for tools and tests).
  int BeginFrame(double unscaledDelta);

  // Called by the frame loop around each physics step.
  void BeginPhysicsStep();
  void EndPhysicsStep();

 private:
  Mode mode_;
  int targetFrameRate_ = -1;
  double timeScale_ = 1.0;
  double fixedDelta_ = kDefaultFixedDelta;
  double gameTime_ = 0, unscaledTime_ = 0;
  double delta_ = 0, unscaledDelta_ = 0;
  double accumulator_ = 0, fixedTime_ = 0;
  bool inPhysicsStep_ = false;
  std::uint64_t frameCount_ = 0;
  std::chrono::steady_clock::time_point lastFrame_{};
  bool realStarted_ = false;
};

/// The current world's clock, read from callbacks. All values in seconds.
namespace Time {
float GameTime();
float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
float TimeScale();
void SetTimeScale(float scale);
std::uint64_t FrameCount();
int TargetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

}  // namespace engine
