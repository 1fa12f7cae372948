// AudioSource: a component that plays one clip for its object.
//
// Fields (set in data): "clip" (an .ogg path), "volume" (0 to 1), "pitch" (0.25 to 4), "loop",
// "playOnCreate" and "group" ("Effects" or "Music"). With playOnCreate the clip starts when the
// component is created. Play() starts the clip from its start (a sound of this source that still
// plays is stopped first); PlayOneShot() plays another clip once beside it, at the source's volume
// and group, without stopping anything. The source's own sound stops when the component is
// disabled or destroyed; its one-shots play on to their end. A source without a clip plays nothing
// and says so once. Sounds go through the world's Audio service. Main thread only.
#pragma once

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  M3D_TYPE(AudioSource, Component)

 public:
  static void Describe(TypeBuilder<AudioSource>& type);

  /// Starts the clip from its start.
  void Play();
  /// Plays `other` once, beside the source's own sound.
  SoundId PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale = 1.0f);
  void Stop();
  /// True while the source's own sound plays.
  bool IsPlaying() const;
  /// The source's own sound (empty when it is not playing).
  SoundId Sound() const { return sound_; }

  /// Sets the volume (clamped to 0 to 1), also of the sound playing.
  void SetVolume(float newVolume);
  /// Sets the pitch (clamped to 0.25 to 4), also of the sound playing.
  void SetPitch(float newPitch);

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnCreate = false;
  AudioGroup group = AudioGroup::Effects;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  SoundSettings Settings() const;

  SoundId sound_;
  bool warnedNoClip_ = false;
};

}  // namespace engine
