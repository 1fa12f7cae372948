/*
 * Tests the Audio service on its null device, where sounds take time but are not heard. The tests
 * start sounds, advance the engine's clock, and ask by handle whether each is still playing, or
 * read gain and settings from the list of playing sounds. Together they fix the rules for length,
 * looping, volume groups, muting, pausing, the limit on simultaneous sounds and changing the
 * device. Each test has its own engine, so its sound list starts empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Audio;
using engine::AudioGroup;
using engine::SoundSettings;

// A quarter of a second of silence at 44.1 kHz: the null device only keeps time.
std::shared_ptr<engine::AudioClip> QuarterSecond() {
  // 11025 samples at 44100 per second last exactly 0.25 seconds.
  return engine::AudioClip::FromSamples(std::vector<std::int16_t>(11025, 0), 1, 44100);
}

class AudioOnTheNullDevice : public ::testing::Test {
 protected:
  Audio& audio() { return engine.GetWorld().Service<Audio>(); }
  engine::TestEngine engine;
  std::shared_ptr<engine::AudioClip> clip = QuarterSecond();
};

TEST_F(AudioOnTheNullDevice, ANewServicePlaysOnTheNullDevice) {
  EXPECT_EQ(audio().Device().Name(), "null");
  EXPECT_EQ(Audio::Current(), &audio());
}

TEST_F(AudioOnTheNullDevice, ASoundEndsWhenItsLengthOverItsPitchHasPassedOnTheGameClock) {
  struct Case {
    float pitch;
    double endsAfter;  // seconds
  };
  // The clip's 0.25 seconds are divided by the pitch: 0.25 / 2 = 0.125 and 0.25 / 0.5 = 0.5.
  const Case cases[] = {{1.0f, 0.25}, {2.0f, 0.125}, {0.5f, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    const engine::SoundId sound = audio().PlayOneShot(clip, 1.0f, c.pitch);
    ASSERT_TRUE(sound);
    // Looks 0.03 seconds before the expected end and then 0.02 after it. At pitch 1 that is 0.22
    // and 0.27 seconds, and both margins are wider than one frame of 1/60 second.
    engine.StepSeconds(c.endsAfter - 0.03);
    EXPECT_TRUE(audio().IsPlaying(sound));
    engine.StepSeconds(0.05);
    EXPECT_FALSE(audio().IsPlaying(sound));
    EXPECT_TRUE(audio().Playing().empty());
  }
}

TEST_F(AudioOnTheNullDevice, ALoopingSoundPlaysUntilStoppedAndItsHandleStaysDead) {
  // The settings are given in the order volume, pitch, loop, group.
  const engine::SoundId loop = audio().Play(clip, {0.5f, 1.0f, true, AudioGroup::Music});
  engine.StepSeconds(2.0);
  EXPECT_TRUE(audio().IsPlaying(loop));
  audio().Stop(loop);
  EXPECT_FALSE(audio().IsPlaying(loop));
  const engine::SoundId next = audio().Play(clip, {0.5f, 1.0f, true});
  EXPECT_NE(next, loop) << "a new sound in the same place gets a new handle";
  EXPECT_FALSE(audio().IsPlaying(loop));
  EXPECT_TRUE(audio().IsPlaying(next));
}

TEST_F(AudioOnTheNullDevice, TheGainIsTheVolumeTimesTheGroupVolumeAndMuteSilencesWhatPlays) {
  const engine::SoundId effect = audio().Play(clip, {0.8f, 1.0f, true, AudioGroup::Effects});
  const engine::SoundId music = audio().Play(clip, {0.5f, 1.0f, true, AudioGroup::Music});
  audio().SetGroupVolume(AudioGroup::Music, 0.5f);
  // Returns -1 for a sound that is not in the list, so a lost sound cannot be mistaken for a muted
  // one with gain 0.
  auto gainOf = [this](engine::SoundId id) {
    for (const engine::PlayingSound& s : audio().Playing()) {
      if (s.id == id) return s.gain;
    }
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(gainOf(effect), 0.8f);
  // The sound's volume of 0.5 times the group's 0.5. The effect keeps 0.8 because its group was
  // not changed.
  EXPECT_FLOAT_EQ(gainOf(music), 0.25f);
  audio().SetMuted(true);
  EXPECT_FLOAT_EQ(gainOf(effect), 0.0f);
  EXPECT_FLOAT_EQ(gainOf(music), 0.0f);
  EXPECT_TRUE(audio().IsPlaying(effect)) << "muted sounds keep their place";
  audio().SetMuted(false);
  EXPECT_FLOAT_EQ(gainOf(music), 0.25f);
}

TEST_F(AudioOnTheNullDevice, VolumeAndPitchAreKeptInTheirRanges) {
  const engine::SoundId sound = audio().Play(clip, {3.0f, 10.0f, true});
  const engine::PlayingSound playing = audio().Playing().at(0);
  EXPECT_EQ(playing.id, sound);
  EXPECT_FLOAT_EQ(playing.settings.volume, 1.0f);
  EXPECT_FLOAT_EQ(playing.settings.pitch, 4.0f);
}

TEST_F(AudioOnTheNullDevice, SoundsHoldWhileTheAppIsPausedAndGoOnWhenItResumes) {
  const engine::SoundId sound = audio().PlayOneShot(clip);
  engine.StepSeconds(0.1);
  engine.GetWorld().SendAppPause(true);
  EXPECT_TRUE(audio().Paused());
  // Four times the clip's length passes here, so the sound survives only if paused time is not
  // counted.
  engine.StepSeconds(1.0);
  EXPECT_TRUE(audio().IsPlaying(sound));
  engine.GetWorld().SendAppPause(false);
  engine.StepSeconds(0.1);
  EXPECT_TRUE(audio().IsPlaying(sound));
  // Played time is now about 0.3 seconds, past the clip's 0.25; at the check before, it was about
  // 0.2.
  engine.StepSeconds(0.1);
  EXPECT_FALSE(audio().IsPlaying(sound));
}

TEST_F(AudioOnTheNullDevice, OneSoundTooManyStopsTheOldestOneShotAndNeverALoop) {
  const engine::SoundId loop = audio().Play(clip, {1.0f, 1.0f, true});
  // The steps give the loop and the first shot earlier start times than the rest, so which shot is
  // oldest is not in doubt.
  engine.Step();
  const engine::SoundId oldestShot = audio().PlayOneShot(clip);
  engine.Step();
  // Starts at 2 because the loop and the first shot already hold two places; the loop fills the
  // service exactly to its limit.
  for (std::size_t i = 2; i < Audio::kMaxSounds; ++i) audio().PlayOneShot(clip);
  EXPECT_EQ(audio().Playing().size(), Audio::kMaxSounds);
  const engine::SoundId newest = audio().PlayOneShot(clip);
  EXPECT_TRUE(audio().IsPlaying(newest));
  EXPECT_TRUE(audio().IsPlaying(loop));
  EXPECT_FALSE(audio().IsPlaying(oldestShot));
  EXPECT_EQ(audio().Playing().size(), Audio::kMaxSounds);
}

TEST_F(AudioOnTheNullDevice, WhenOnlyLoopsPlayAnotherSoundIsRefusedWithAWarning) {
  for (std::size_t i = 0; i < Audio::kMaxSounds; ++i) audio().Play(clip, {1.0f, 1.0f, true});
  // With no one-shot to give up its place, the call returns an empty handle.
  EXPECT_FALSE(audio().PlayOneShot(clip));
  const auto warnings = engine.Log().Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("Audio::Play(): ", 0), 0u) << warnings[0];
}

TEST_F(AudioOnTheNullDevice, NoClipPlaysNothing) {
  EXPECT_FALSE(audio().PlayOneShot(nullptr));
  EXPECT_TRUE(audio().Playing().empty());
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(AudioOnTheNullDevice, ChangingTheDeviceStopsWhatPlayed) {
  const engine::SoundId sound = audio().Play(clip, {1.0f, 1.0f, true});
  audio().UseDevice(engine::MakeNullAudioDevice());
  EXPECT_FALSE(audio().IsPlaying(sound));
  // A null device does not leave the service without one: it falls back to the null device.
  audio().UseDevice(nullptr);
  EXPECT_EQ(audio().Device().Name(), "null");
}

}  // namespace
