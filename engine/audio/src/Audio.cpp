/*
 * Runs the world's sounds from a table of slots, each pairing one device voice with the settings
 * it was started with. Play takes a slot and returns a handle of index and generation; later calls
 * go through Find, which turns that handle back into the slot or into null once the sound is gone.
 * Gains are worked out here from mute, group and sound volume, so the device only receives the
 * product. Step, hooked to the audio stage of the frame, moves the device's clock and frees the
 * slots of voices that ended.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

SoundSettings Clamped(SoundSettings settings) {
  settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
  settings.pitch = std::clamp(settings.pitch, kMinPitch, kMaxPitch);
  return settings;
}

}  // namespace

Audio::Audio(World& world) : world_(world), device_(MakeNullAudioDevice()) {
  hook_ = world_.AddStageHook(FrameStage::Audio, [this] { Step(); });
}

// The hook captures this, so it is removed first; the sounds are then stopped while the device
// still exists.
Audio::~Audio() {
  world_.RemoveStageHook(hook_);
  StopAll();
}

Audio* Audio::Current() {
  World* world = World::Current();
  return world ? &world->Service<Audio>() : nullptr;
}

// The old device must stop its voices before it is replaced, because voice numbers mean nothing to
// another device. Null falls back to the silent device, and a pause already in force is passed on
// to the new one.
void Audio::UseDevice(std::unique_ptr<AudioDevice> device) {
  StopAll();
  device_ = device ? std::move(device) : MakeNullAudioDevice();
  if (paused_) device_->SetPaused(true);
}

float Audio::GainOf(const SoundSettings& settings) const {
  return muted_ ? 0.0f : settings.volume * GroupVolume(settings.group);
}

VoiceSettings Audio::VoiceOf(const SoundSettings& settings) const {
  return {GainOf(settings), settings.pitch, settings.loop};
}

SoundId Audio::Play(const std::shared_ptr<const AudioClip>& clip, const SoundSettings& requested) {
  if (!clip) return {};
  const SoundSettings settings = Clamped(requested);
  Slot* slot = FreeSlot();
  if (!slot) {
    Log::Warning("Audio::Play(): " + std::to_string(kMaxSounds) + " looping sounds play already; " +
                 (clip->AssetPath().empty() ? std::string("a clip") : clip->AssetPath()) + " is left out");
    return {};
  }
  const AudioDevice::VoiceId voice = device_->Start(clip, VoiceOf(settings));
  if (voice == 0) return {};
  // A new generation makes handles to the slot's earlier sound stale. When the count wraps it
  // skips 0, so a sound never gets generation 0.
  if (++slot->generation == 0) slot->generation = 1;
  slot->voice = voice;
  const SoundId id{static_cast<std::uint32_t>(slot - slots_.data()), slot->generation};
  slot->sound = {id, clip, settings, GainOf(settings), world_.GetClock().UnscaledTime()};
  return id;
}

SoundId Audio::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                           AudioGroup group) {
  return Play(clip, {volume, pitch, false, group});
}

Audio::Slot* Audio::Find(SoundId sound) {
  if (!sound || sound.index >= slots_.size()) return nullptr;
  Slot& slot = slots_[sound.index];
  return slot.voice != 0 && slot.generation == sound.generation ? &slot : nullptr;
}

const Audio::Slot* Audio::Find(SoundId sound) const { return const_cast<Audio*>(this)->Find(sound); }

void Audio::Release(Slot& slot) {
  if (slot.voice != 0) device_->Stop(slot.voice);
  slot.voice = 0;
  slot.sound = {};
}

// Gives the first empty slot, or else ends the non-looping sound that started earliest: of
// one-shots begun at 3.0 and 5.0 seconds, the first goes. Looping sounds are never taken, so null
// means that every slot holds one.
Audio::Slot* Audio::FreeSlot() {
  Slot* oldest = nullptr;
  for (Slot& slot : slots_) {
    if (slot.voice == 0) return &slot;
    if (!slot.sound.settings.loop && (!oldest || slot.sound.startTime < oldest->sound.startTime))
      oldest = &slot;
  }
  if (oldest) Release(*oldest);
  return oldest;
}

void Audio::Stop(SoundId sound) {
  if (Slot* slot = Find(sound)) Release(*slot);
}

// The device is asked too, because a voice that ended keeps its slot until the next Step.
bool Audio::IsPlaying(SoundId sound) const {
  const Slot* slot = Find(sound);
  return slot && device_->IsPlaying(slot->voice);
}

void Audio::Change(SoundId sound, const SoundSettings& requested) {
  Slot* slot = Find(sound);
  if (!slot) return;
  SoundSettings settings = Clamped(requested);
  // A sound stays in the group it was started in, whatever the request says.
  settings.group = slot->sound.settings.group;
  slot->sound.settings = settings;
  slot->sound.gain = GainOf(settings);
  device_->Change(slot->voice, VoiceOf(settings));
}

void Audio::StopAll() {
  for (Slot& slot : slots_) Release(slot);
}

void Audio::SetGroupVolume(AudioGroup group, float volume) {
  groupVolumes_[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
  Regain();
}

void Audio::SetMuted(bool muted) {
  muted_ = muted;
  Regain();
}

// Stored settings keep the sound's own volume, so gains can be recomputed from them any number of
// times, and unmuting brings back the former level.
void Audio::Regain() {
  for (Slot& slot : slots_) {
    if (slot.voice == 0) continue;
    slot.sound.gain = GainOf(slot.sound.settings);
    device_->Change(slot.voice, VoiceOf(slot.sound.settings));
  }
}

std::vector<PlayingSound> Audio::Playing() const {
  std::vector<PlayingSound> playing;
  for (const Slot& slot : slots_) {
    if (slot.voice != 0 && device_->IsPlaying(slot.voice)) playing.push_back(slot.sound);
  }
  // Slots are reused in any order, so the list is sorted by start time; sounds with equal times
  // stay in slot order.
  std::stable_sort(playing.begin(), playing.end(),
                   [](const PlayingSound& a, const PlayingSound& b) { return a.startTime < b.startTime; });
  return playing;
}

void Audio::OnAppPause(bool paused) {
  paused_ = paused;
  device_->SetPaused(paused);
}

void Audio::Step() {
  if (!paused_) device_->Advance(world_.GetClock().UnscaledDeltaTime());
  // The sweep follows the advance, so a voice that ends in this step frees its slot in the same
  // frame.
  for (Slot& slot : slots_) {
    if (slot.voice != 0 && !device_->IsPlaying(slot.voice)) Release(slot);
  }
}

}  // namespace engine
