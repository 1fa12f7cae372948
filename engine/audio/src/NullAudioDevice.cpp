// The null device: no sound, but every voice keeps its place on the game clock.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

// Simulates playback by moving a position through each clip's duration. A voice exists in the list
// exactly as long as it plays, so ending, stopping and IsPlaying all come down to whether its id
// is still there.
class NullAudioDevice : public AudioDevice {
 public:
  std::string Name() const override { return "null"; }

  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override {
    // A clip without frames has no length to play, so it gets 0, the value for no voice.
    if (!clip || clip->Frames() == 0) return 0;
    const VoiceId id = nextId_++;
    voices_.push_back({id, clip->Duration(), 0.0, settings});
    return id;
  }

  void Change(VoiceId id, const VoiceSettings& settings) override {
    if (Voice* voice = Find(id)) voice->settings = settings;
  }

  void Stop(VoiceId id) override {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
  }

  bool IsPlaying(VoiceId id) const override {
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  }

  void SetPaused(bool paused) override { paused_ = paused; }

  void Advance(double seconds) override {
    if (paused_ || seconds <= 0) return;
    for (Voice& voice : voices_) {
      // Position counts clip seconds, so pitch scales the step: a 3 second clip at pitch 2 ends
      // after 1.5 seconds. The floor of 0.01 keeps a voice moving forward even at pitch 0 or
      // below.
      voice.position += seconds * std::max(voice.settings.pitch, 0.01f);
      // Wrapping keeps the overshoot: 2.3 seconds into a 2 second loop becomes 0.3. If looping is
      // switched off later, the voice plays from there to the clip's end.
      if (voice.settings.loop && voice.duration > 0)
        voice.position = std::fmod(voice.position, voice.duration);
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.settings.loop && v.position >= v.duration; });
  }

 private:
  struct Voice {
    VoiceId id;
    double duration;  // seconds at pitch 1
    double position;  // seconds into the clip
    VoiceSettings settings;
  };

  Voice* Find(VoiceId id) {
    for (Voice& v : voices_) {
      if (v.id == id) return &v;
    }
    return nullptr;
  }

  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace engine
