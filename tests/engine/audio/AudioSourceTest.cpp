/*
 * Tests the component that plays a clip from a scene object, first with sources built in code and
 * then with sources read from scene JSON. A source starts its sound through the world's Audio
 * service, so the tests act on the source and read the result from the service's list of playing
 * sounds. The source has one sound of its own, which it restarts, adjusts and stops, while
 * one-shots run independently of it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestEngine.h"

namespace {

// Silent mono clip at 8000 Hz: 0.5 seconds gives 4000 zero samples. Only the length matters to
// these tests.
std::shared_ptr<engine::AudioClip> Seconds(double seconds) {
  return engine::AudioClip::FromSamples(
      std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 0), 1, 8000);
}

class AudioSources : public ::testing::Test {
 protected:
  AudioSources() { engine::RegisterAudioTypes(); }

  // A source whose fields are set before it is created, as a scene file would set them.
  engine::AudioSource* MakeSource(bool playOnCreate, bool loop) {
    engine::SceneObject* object = engine.Create("Speaker");
    // The object is switched off before the component is added, which puts off the component's
    // creation until SetActive(true). On an active object, playOnCreate and the clip would be set
    // too late to have an effect.
    object->SetActive(false);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->volume = 0.6f;
    source->loop = loop;
    source->playOnCreate = playOnCreate;
    object->SetActive(true);
    return source;
  }
  engine::Audio& audio() { return engine.GetWorld().Service<engine::Audio>(); }

  engine::TestEngine engine;
  std::shared_ptr<engine::AudioClip> clip = Seconds(0.5);
};

TEST_F(AudioSources, PlayOnCreateStartsTheClipAtTheSourcesVolume) {
  engine::AudioSource* source = MakeSource(true, false);
  ASSERT_TRUE(source->IsPlaying());
  ASSERT_EQ(audio().Playing().size(), 1u);
  EXPECT_FLOAT_EQ(audio().Playing()[0].gain, 0.6f);
  // A little more than the clip's 0.5 seconds, so the sound has run out.
  engine.StepSeconds(0.55);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSources, WithoutPlayOnCreateNothingPlaysUntilPlay) {
  engine::AudioSource* source = MakeSource(false, false);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Play();
  EXPECT_EQ(audio().Playing().size(), 1u) << "playing again restarts the one sound";
}

TEST_F(AudioSources, TheOwnSoundStopsWithTheSourceButOneShotsPlayToTheirEnd) {
  // The source loops, so its own sound cannot end by itself and a stop seen below comes from the
  // source going away.
  engine::AudioSource* source = MakeSource(true, true);
  const engine::SoundId shot = source->PlayOneShot(Seconds(0.3), 0.5f);
  ASSERT_TRUE(shot);
  // The one-shot's scale multiplies the source's volume: 0.5 * 0.6 = 0.3. The newest sound is last
  // in the list.
  EXPECT_FLOAT_EQ(audio().Playing().back().gain, 0.3f);
  const engine::SoundId own = source->Sound();
  source->Owner().SetActive(false);
  EXPECT_FALSE(audio().IsPlaying(own));
  EXPECT_TRUE(audio().IsPlaying(shot));
  source->Owner().SetActive(true);
  // Gives the source a live sound again, so that destroying the owner has something to stop.
  source->Play();
  const engine::SoundId again = source->Sound();
  source->Owner().Destroy();
  // The check on the destroyed object comes after a step. One frame is far shorter than the
  // one-shot's 0.3 seconds, so the shot must still be playing.
  engine.Step();
  EXPECT_FALSE(audio().IsPlaying(again));
  EXPECT_TRUE(audio().IsPlaying(shot));
}

TEST_F(AudioSources, VolumeAndPitchChangesReachTheSoundPlaying) {
  engine::AudioSource* source = MakeSource(true, true);
  source->SetVolume(0.2f);
  source->SetPitch(9.0f);
  const engine::PlayingSound playing = audio().Playing().at(0);
  EXPECT_FLOAT_EQ(playing.gain, 0.2f);
  // The requested pitch of 9 is held to the upper limit of 4.
  EXPECT_FLOAT_EQ(playing.settings.pitch, 4.0f);
}

TEST_F(AudioSources, ASourceWithoutAClipSaysSoOnceAndStaysSilent) {
  engine::AudioSource* source = MakeSource(false, false);
  source->clip = nullptr;
  source->Play();
  source->Play();
  const auto warnings = engine.Log().Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "AudioSource::Play(): Speaker has no clip to play");
  EXPECT_TRUE(audio().Playing().empty());
}

}  // namespace

namespace {

// Sources named in a scene file, with clips by path under a folder of test sounds.
class AudioSourcesInData : public ::testing::Test {
 protected:
  AudioSourcesInData() { engine::RegisterAudioTypes(); }
  engine::Audio& audio() { return engine.GetWorld().Service<engine::Audio>(); }
  // Builds a one-source scene around the given clip path. The path is pasted into the JSON
  // unescaped, so it must hold no quotes or backslashes.
  static std::string Scene(const std::string& clip) {
    return R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": ")" + clip +
           R"(", "volume": 0.7, "playOnCreate": true, "group": "Music", "loop": true}]}]})";
  }

  // The data folder is the asset root, so scenes name clips by bare file name.
  engine::TestEngine engine{"tests/engine/audio/data"};
};

TEST_F(AudioSourcesInData, AClipNamedInDataIsLoadedOnceAndPlays) {
  engine.LoadSceneJson(R"({"objects": [
      {"name": "A", "components": [{"type": "AudioSource", "clip": "tone.ogg", "playOnCreate": true}]},
      {"name": "B", "components": [{"type": "AudioSource", "clip": "tone.ogg", "playOnCreate": true,
                                    "volume": 0.7, "group": "Music", "loop": true}]}]})");
  EXPECT_TRUE(engine.Errors().empty());
  const std::vector<engine::PlayingSound> playing = audio().Playing();
  ASSERT_EQ(playing.size(), 2u);
  // Compares the pointers, so two equal copies of the clip would fail here.
  EXPECT_EQ(playing[0].clip, playing[1].clip) << "one clip per path";
  EXPECT_EQ(playing[0].clip->AssetPath(), "tone.ogg");
  EXPECT_EQ(playing[1].settings.group, engine::AudioGroup::Music);
  EXPECT_TRUE(playing[1].settings.loop);
  EXPECT_FLOAT_EQ(playing[1].gain, 0.7f);
}

TEST_F(AudioSourcesInData, AMissingOrDamagedClipIsALocatedErrorAndSilence) {
  for (const char* file : {"missing.ogg", "cut.ogg", "text.ogg"}) {
    SCOPED_TRACE(file);
    // The engine is shared by the three files, and errors[0] must come from the current one.
    engine.Log().Clear();
    engine.LoadSceneJson(Scene(file));
    engine.Step();
    EXPECT_TRUE(audio().Playing().empty());
    const std::vector<std::string> errors = engine.Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
  }
}

}  // namespace
