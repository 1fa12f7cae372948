// Audio: the world's sound service: what plays, how loud, and for how long.
//
// Made on first use by world.Service<Audio>() (or Audio::Current() for the current world). It owns
// the device (AudioDevice.h) that makes the sound; a new service starts on the null device, and the
// application hands it the output device when there is one (UseDevice). Rules:
// 1. A sound plays one clip from its start, once or looping, at a volume (0 to 1) and a pitch
//    (0.25 to 4, speed and frequency together). Play() and PlayOneShot() give its SoundId, which
//    reads as not playing once the sound ended or was stopped, and never names a later sound.
// 2. Each sound belongs to a group, effects or music. What the device hears is the sound's volume
//    times its group's volume, or 0 while the service is muted; changing a group's volume or the
//    mute reaches the sounds already playing.
// 3. Sounds are mixed in the frame's audio stage for the length of the frame, on the game clock
//    (unscaled: a slowed game does not slow its sounds). On the null and loopback devices a sound
//    of d seconds at pitch p ends after d / p seconds of game time; a looping one plays on until
//    stopped.
// 4. At most kMaxSounds play at once; one more stops the oldest sound that does not loop (when all
//    of them loop, the new one is refused with a warning).
// 5. When the application is paused every sound holds where it is, and goes on when it resumes.
// 6. A missing clip plays nothing (the asset cache has already said why); Play gives an empty id.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/World.h"

namespace engine {

class AudioClip;

/// The volume groups; each has a volume of its own.
enum class AudioGroup : int { Effects = 0, Music = 1 };

}  // namespace engine

template <>
struct engine::EnumNames<engine::AudioGroup> {
  static std::vector<std::string_view> Names() { return {"Effects", "Music"}; }
};

namespace engine {

/// A handle to one playing sound; empty (0) is none. A handle of an ended sound stays dead.
struct SoundId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  bool operator==(const SoundId&) const = default;
};

/// How a sound is to play.
struct SoundSettings {
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  AudioGroup group = AudioGroup::Effects;
};

/// A sound that is playing, as the service sees it.
struct PlayingSound {
  SoundId id;
  std::shared_ptr<const AudioClip> clip;
  SoundSettings settings;
  float gain = 0.0f;       // what the device hears: volume x group volume, 0 when muted
  double startTime = 0.0;  // unscaled game time at which it started
};

class Audio : public WorldService {
 public:
  static constexpr std::size_t kMaxSounds = 32;

  explicit Audio(World& world);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// The current world's service (made on first use), or null when there is no world.
  static Audio* Current();

  /// Replaces the device; sounds that were playing on the old one are stopped. Null means the null
  /// device.
  void UseDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& Device() { return *device_; }

  /// Starts a sound; empty when the clip is null or no voice could be had.
  SoundId Play(const std::shared_ptr<const AudioClip>& clip, const SoundSettings& settings = {});
  /// Starts a sound that plays once, to its end, and is forgotten.
  SoundId PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f, float pitch = 1.0f,
                      AudioGroup group = AudioGroup::Effects);
  /// Stops a sound; nothing happens when it has ended already.
  void Stop(SoundId sound);
  bool IsPlaying(SoundId sound) const;
  /// Changes a playing sound's volume, pitch and looping (its group stays).
  void Change(SoundId sound, const SoundSettings& settings);
  /// Stops every sound.
  void StopAll();

  /// A group's volume, 0 to 1 (1 by default).
  float GroupVolume(AudioGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
  void SetGroupVolume(AudioGroup group, float volume);
  bool Muted() const { return muted_; }
  void SetMuted(bool muted);
  bool Paused() const { return paused_; }

  /// The sounds playing now, oldest first.
  std::vector<PlayingSound> Playing() const;

  void OnAppPause(bool paused) override;

 private:
  struct Slot {
    std::uint32_t generation = 0;
    AudioDevice::VoiceId voice = 0;  // 0: free
    PlayingSound sound;
  };

  /// Mixes the frame and frees the slots of sounds that ended.
  void Step();
  float GainOf(const SoundSettings& settings) const;
  VoiceSettings VoiceOf(const SoundSettings& settings) const;
  void Regain();
  Slot* Find(SoundId sound);
  const Slot* Find(SoundId sound) const;
  /// A free slot, after stopping the oldest sound that does not loop when all are taken; null
  /// when every slot holds a looping sound.
  Slot* FreeSlot();
  void Release(Slot& slot);

  World& world_;
  int hook_ = 0;
  std::unique_ptr<AudioDevice> device_;
  std::array<Slot, kMaxSounds> slots_{};
  std::array<float, 2> groupVolumes_{1.0f, 1.0f};
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace engine
