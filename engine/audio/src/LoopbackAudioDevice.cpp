/*
 * Wraps an OpenAL loopback device and collects its output in a growing buffer. Voice calls are
 * forwarded unchanged; Advance is where game time becomes samples, and nothing is mixed between
 * its calls.
 */
#include "engine/audio/LoopbackAudioDevice.h"

#include <cmath>

#include "engine/audio/src/OpenAlDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<LoopbackAudioDevice> LoopbackAudioDevice::Open(int sampleRate) {
  std::string why;
  std::unique_ptr<OpenAlDevice> device = OpenAlDevice::OpenLoopback(sampleRate, why);
  if (!device) {
    Log::Error("LoopbackAudioDevice::Open(): " + why);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<LoopbackAudioDevice>(new LoopbackAudioDevice(std::move(device), sampleRate));
}

LoopbackAudioDevice::LoopbackAudioDevice(std::unique_ptr<OpenAlDevice> device, int sampleRate)
    : device_(std::move(device)), sampleRate_(sampleRate) {}

LoopbackAudioDevice::~LoopbackAudioDevice() = default;

AudioDevice::VoiceId LoopbackAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip,
                                                const VoiceSettings& settings) {
  return device_->Start(clip, settings);
}

void LoopbackAudioDevice::Change(VoiceId voice, const VoiceSettings& settings) {
  device_->Change(voice, settings);
}

void LoopbackAudioDevice::Stop(VoiceId voice) { device_->Stop(voice); }

bool LoopbackAudioDevice::IsPlaying(VoiceId voice) const { return device_->IsPlaying(voice); }

void LoopbackAudioDevice::SetPaused(bool paused) { device_->SetPaused(paused); }

void LoopbackAudioDevice::Advance(double seconds) {
  if (seconds <= 0) return;
  // Frame times rarely give whole frames, so the remainder is carried over. At 44100 Hz a step of
  // 1/144 second is 306.25 frames: three steps mix 306 each and the fourth about 307, which keeps
  // the mix from drifting behind the clock.
  owedFrames_ += seconds * sampleRate_;
  const double whole = std::floor(owedFrames_);
  owedFrames_ -= whole;
  const int frames = static_cast<int>(whole);
  if (frames <= 0) return;
  // The old size is kept as an offset because resize may move the buffer; the write pointer is
  // taken only afterwards.
  const std::size_t start = mix_.size();
  mix_.resize(start + static_cast<std::size_t>(frames) * kChannels);
  device_->Render(mix_.data() + start, frames);
}

}  // namespace engine
