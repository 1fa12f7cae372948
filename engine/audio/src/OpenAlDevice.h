// OpenAlDevice: the one place that speaks OpenAL (core AL and ALC, plus ALC_SOFT_loopback).
//
// One device with its own context, either on the platform's output or in loopback (mixing into
// memory on Render()). Each call makes its context current first, so several devices (one per
// world) can live side by side. Voices are AL sources taken from a pool; each clip is uploaded
// into one AL buffer on first use and kept for the device's life. Main thread only.
#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice : public AudioDevice {
 public:
  /// The platform's default output; null with `why` set when there is none.
  static std::unique_ptr<OpenAlDevice> OpenOutput(std::string& why);
  /// A loopback device mixing interleaved stereo floats at `sampleRate`; null with `why` set.
  static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate, std::string& why);
  ~OpenAlDevice() override;

  /// Mixes `frames` stereo frames into `out` (loopback devices only).
  void Render(float* out, int frames);

  std::string Name() const override { return name_; }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetPaused(bool paused) override;
  void Advance(double) override {}

 private:
  struct Voice {
    unsigned source = 0;
    VoiceId id = 0;  // 0: free
    bool pausedByUs = false;
  };
  struct Buffer {
    std::shared_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  OpenAlDevice(ALCdevice* device, ALCcontext* context, std::string name);
  void Bind() const;
  unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  static bool SourcePlaying(unsigned source);
  void Apply(unsigned source, const VoiceSettings& settings) const;

  ALCdevice* device_;
  ALCcontext* context_;
  std::string name_;
  std::vector<Voice> voices_;
  std::vector<Buffer> buffers_;
  VoiceId nextId_ = 1;
  bool loggedFailure_ = false;
};

}  // namespace engine
