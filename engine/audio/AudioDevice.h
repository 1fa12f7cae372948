// AudioDevice: the seam between the audio service and whatever makes the sound.
//
// The service (Audio.h) decides what plays, how loud and for how long; a device only runs voices:
// a voice plays one clip from its start at a gain and pitch, once or looping, until it ends or is
// stopped. Three devices stand behind this seam:
// - the output device (OpenAL Soft on the platform's speakers), made by OpenAudioOutput();
// - the loopback device (LoopbackAudioDevice.h), which mixes through the same OpenAL code into
//   memory, for tests that listen to the mix;
// - the null device, made by MakeNullAudioDevice(), for headless runs and machines without sound:
//   it plays nothing but keeps each voice's place on the game clock, so what plays and when it ends
//   is the same as with sound.
// Every OpenAL call of the engine sits behind this seam, in one source file. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

/// How a voice plays. Gain is linear (1 = as recorded); pitch scales speed and frequency (2 = an
/// octave up, twice as fast).
struct VoiceSettings {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
};

class AudioDevice {
 public:
  /// A voice of the device; 0 is none.
  using VoiceId = std::uint32_t;

  virtual ~AudioDevice() = default;

  /// A short name for messages ("null", "OpenAL Soft", "loopback").
  virtual std::string Name() const = 0;
  /// Starts a voice playing `clip` from its start; 0 when the device could not start one. The
  /// device keeps the clip alive while it needs it.
  virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
  /// Changes a playing voice's gain, pitch or looping; nothing happens for a voice that ended.
  virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;
  /// Stops a voice and frees it; nothing happens for a voice that ended.
  virtual void Stop(VoiceId voice) = 0;
  /// True while the voice plays (a paused device's voices still count as playing).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Holds every voice where it is (true) or lets them go on (false).
  virtual void SetPaused(bool paused) = 0;
  /// The game clock moved on by `seconds`: the null and loopback devices play that much; the
  /// output device, which plays in real time, does nothing.
  virtual void Advance(double seconds) = 0;
};

/// A device that plays nothing and keeps time on the game clock.
std::unique_ptr<AudioDevice> MakeNullAudioDevice();
/// The platform's default sound output through OpenAL Soft, or null (with an info line saying
/// why) when there is none.
std::unique_ptr<AudioDevice> OpenAudioOutput();

}  // namespace engine
