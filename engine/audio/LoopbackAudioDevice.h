// LoopbackAudioDevice: the OpenAL mixer rendering into memory instead of to speakers.
//
// Built on the ALC_SOFT_loopback extension, it mixes exactly what the output device would play,
// through the same code, but only when the game clock moves (Advance), so a test sees the mix of
// each frame in step with the game: the mix holds one stereo float frame per 1 / SampleRate()
// seconds of game time since the device was made. Open() gives null (with an error) where OpenAL
// or the extension is missing. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice;

class LoopbackAudioDevice : public AudioDevice {
 public:
  static constexpr int kChannels = 2;

  /// Opens a loopback device mixing stereo float samples at `sampleRate`; null when it cannot.
  static std::unique_ptr<LoopbackAudioDevice> Open(int sampleRate = 48000);
  ~LoopbackAudioDevice() override;

  int SampleRate() const { return sampleRate_; }
  /// The mix so far, interleaved left and right, from the first Advance() on.
  const std::vector<float>& Mix() const { return mix_; }
  /// Stereo frames mixed so far.
  std::size_t MixedFrames() const { return mix_.size() / kChannels; }
  /// Forgets the mix so far (frames counted afterwards start from 0 again).
  void ClearMix() { mix_.clear(); }

  std::string Name() const override { return "loopback"; }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetPaused(bool paused) override;
  void Advance(double seconds) override;

 private:
  LoopbackAudioDevice(std::unique_ptr<OpenAlDevice> device, int sampleRate);

  std::unique_ptr<OpenAlDevice> device_;
  int sampleRate_;
  double owedFrames_ = 0;  // the part of a frame not mixed yet, carried to the next Advance
  std::vector<float> mix_;
};

}  // namespace engine
