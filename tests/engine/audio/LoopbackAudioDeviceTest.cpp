/*
 * Measures the sound that the Audio service really mixes, using a device that keeps its output in
 * memory. The fixture puts this device into the world's service, the tests play a tone and step
 * the engine, and Rms gives the loudness of a chosen stretch of the mix. Each engine step mixes
 * one frame of game time, so moments in seconds turn into positions in the mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/LoopbackAudioDevice.h"
#include "engine/testing/TestEngine.h"

namespace {

constexpr int kRate = 48000;

// Root mean square of the mix's frames [from, to).
double Rms(const engine::LoopbackAudioDevice& device, std::size_t from, std::size_t to) {
  // The mix holds two floats per frame, left and right in turn, so frame n starts at index 2n and
  // the mean is taken over twice the number of frames.
  const std::vector<float>& mix = device.Mix();
  to = std::min(to, device.MixedFrames());
  // Also guards the unsigned subtraction below, which would wrap around if the clamped end lay
  // before the start.
  if (to <= from) return 0.0;
  double sum = 0;
  for (std::size_t i = from * 2; i < to * 2; ++i) sum += double(mix[i]) * mix[i];
  return std::sqrt(sum / double((to - from) * 2));
}

// The audio service of a test world on a loopback device; the clip is the test tone file.
class LoopbackMix : public ::testing::Test {
 protected:
  LoopbackMix() {
    auto device = engine::LoopbackAudioDevice::Open(kRate);
    // The raw pointer is kept before ownership moves to the service. It stays valid only while the
    // service holds this device.
    loopback = device.get();
    audio().UseDevice(std::move(device));
    tone = engine::AudioClip::DecodeOggFile("tests/engine/audio/data/tone.ogg", "tone.ogg").clip;
  }
  engine::Audio& audio() { return engine.GetWorld().Service<engine::Audio>(); }
  std::size_t FramesAt(double seconds) const { return static_cast<std::size_t>(seconds * kRate); }

  engine::TestEngine engine;
  engine::LoopbackAudioDevice* loopback = nullptr;
  std::shared_ptr<engine::AudioClip> tone;
};

TEST_F(LoopbackMix, TheMixFollowsTheGameClockFrameByFrame) {
  ASSERT_NE(loopback, nullptr);
  engine.Step(60);
  // Sixty steps of 1/60 second make one second, or 48000 mixed frames; two frames are allowed for
  // rounding.
  EXPECT_NEAR(static_cast<double>(loopback->MixedFrames()), kRate, 2.0);
  EXPECT_EQ(Rms(*loopback, 0, loopback->MixedFrames()), 0.0) << "nothing played";
}

TEST_F(LoopbackMix, ASoundIsInTheMixFromTheFrameItStartsAndForItsLength) {
  ASSERT_NE(loopback, nullptr);
  ASSERT_NE(tone, nullptr);
  engine.Step(3);
  const std::size_t start = loopback->MixedFrames();
  const engine::SoundId sound = audio().PlayOneShot(tone, 1.0f);
  engine.Step(30);
  EXPECT_GT(Rms(*loopback, start, start + FramesAt(1.0 / 60)), 0.01) << "heard in the first frame";
  EXPECT_GT(Rms(*loopback, start + FramesAt(0.05), start + FramesAt(0.15)), 0.1);
  // The tone lasts 0.25 seconds, so measuring starts just after its end; the 30 steps cover the
  // whole 0.5 seconds.
  EXPECT_LT(Rms(*loopback, start + FramesAt(0.26), start + FramesAt(0.5)), 1e-4) << "silent after its end";
  EXPECT_FALSE(audio().IsPlaying(sound));
}

TEST_F(LoopbackMix, TheGainScalesTheMixAndMuteSilencesIt) {
  ASSERT_NE(loopback, nullptr);
  const engine::SoundId loud = audio().Play(tone, {1.0f, 1.0f, true});
  engine.Step(12);
  const double full = Rms(*loopback, FramesAt(0.05), FramesAt(0.2));
  audio().Stop(loud);
  // Empties the recording so that the same window, 0.05 to 0.2 seconds, measures only the second
  // sound. Dividing the two results cancels the tone's own level.
  loopback->ClearMix();
  audio().Play(tone, {0.5f, 1.0f, true});
  engine.Step(12);
  const double half = Rms(*loopback, FramesAt(0.05), FramesAt(0.2));
  EXPECT_NEAR(half / full, 0.5, 0.05);

  audio().SetMuted(true);
  loopback->ClearMix();
  engine.Step(12);
  // The first 0.02 seconds after muting are left out of the measurement.
  EXPECT_LT(Rms(*loopback, FramesAt(0.02), loopback->MixedFrames()), 1e-4);
}

TEST_F(LoopbackMix, APausedAppMixesSilenceAndTheSoundGoesOnAfterwards) {
  ASSERT_NE(loopback, nullptr);
  const engine::SoundId sound = audio().PlayOneShot(tone);
  engine.Step(3);
  engine.GetWorld().SendAppPause(true);
  const std::size_t pausedAt = loopback->MixedFrames();
  engine.Step(30);
  EXPECT_EQ(loopback->MixedFrames(), pausedAt) << "a paused app mixes nothing";
  EXPECT_TRUE(audio().IsPlaying(sound));
  engine.GetWorld().SendAppPause(false);
  // Only about 0.1 seconds of the 0.25 second tone have been played by the end of these steps, so
  // it must still be heard.
  engine.Step(3);
  EXPECT_GT(Rms(*loopback, pausedAt, loopback->MixedFrames()), 0.05);
}

}  // namespace
