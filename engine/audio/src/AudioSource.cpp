/*
 * Connects a component's fields to the world's Audio service. The component keeps only the handle
 * of its own latest sound; playing, stopping and changing all pass that handle to the service,
 * which ignores it once the sound has ended. Starting a sound may create the service, while the
 * other calls only look for an existing one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
  type.Field("clip", &AudioSource::clip);
  type.Field("volume", &AudioSource::volume).Range(0.0f, 1.0f);
  type.Field("pitch", &AudioSource::pitch).Range(0.25f, 4.0f);
  type.Field("loop", &AudioSource::loop);
  type.Field("playOnCreate", &AudioSource::playOnCreate);
  type.Field("group", &AudioSource::group);
  type.Method("Play", &AudioSource::Play);
  type.Method("Stop", &AudioSource::Stop);
}

SoundSettings AudioSource::Settings() const { return {volume, pitch, loop, group}; }

void AudioSource::OnCreate() {
  if (playOnCreate) Play();
}

void AudioSource::Play() {
  World* world = Owner().GetWorld();
  if (!world) return;
  if (!clip) {
    if (!warnedNoClip_) Log::Warning("AudioSource::Play(): " + Owner().Name() + " has no clip to play");
    warnedNoClip_ = true;
    return;
  }
  Audio& audio = world->Service<Audio>();
  // Stopping first keeps the source to one sound of its own, since the next line overwrites the
  // only handle to the old one.
  audio.Stop(sound_);
  sound_ = audio.Play(clip, Settings());
}

// The handle goes to the caller and is not stored, so Stop and the setters leave this sound alone.
// A source volume of 0.5 with a scale of 0.5 asks for 0.25; the service clamps the product to 0 to
// 1.
SoundId AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale) {
  World* world = Owner().GetWorld();
  if (!world || !other) return {};
  return world->Service<Audio>().PlayOneShot(other, volume * volumeScale, pitch, group);
}

void AudioSource::Stop() {
  World* world = Owner().GetWorld();
  // During the world's teardown the service may be gone already; then nothing plays anyway.
  if (Audio* audio = world ? world->FindService<Audio>() : nullptr) audio->Stop(sound_);
  sound_ = {};
}

bool AudioSource::IsPlaying() const {
  World* world = Owner().GetWorld();
  const Audio* audio = world ? world->FindService<Audio>() : nullptr;
  return audio && audio->IsPlaying(sound_);
}

// Change sends the whole settings, so a loop value written straight to the field also reaches the
// playing sound here.
void AudioSource::SetVolume(float newVolume) {
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  if (Audio* audio = Owner().GetWorld() ? Owner().GetWorld()->FindService<Audio>() : nullptr) {
    audio->Change(sound_, Settings());
  }
}

void AudioSource::SetPitch(float newPitch) {
  pitch = std::clamp(newPitch, 0.25f, 4.0f);
  if (Audio* audio = Owner().GetWorld() ? Owner().GetWorld()->FindService<Audio>() : nullptr) {
    audio->Change(sound_, Settings());
  }
}

void AudioSource::OnDisable() { Stop(); }

// Stopping again after OnDisable does nothing, because the first Stop emptied the handle.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
