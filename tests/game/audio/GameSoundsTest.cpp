/*
 * Plays the game's sounds into a loopback device or inspects the list of playing sounds, and
 * checks when they start, at what pitch, and that settings and bad clips silence them. One fixture
 * boots the whole game scene and measures the mixed samples. The other builds a small scene around
 * the sound component and leaves the engine to the test, so that a test can bring its own assets
 * folder. In both, events raised on the bus are what set the sounds off, and the data folder is
 * redirected before a scene loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/bus/CentralBus.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/LoopbackAudioDevice.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UiRunner.h"
#include "game/audio/GameSounds.h"
#include "game/events/GameEvents.h"
#include "game/items/AItem.h"
#include "game/registry/GameTypes.h"
#include "game/save/SaveGameManager.h"

namespace {

using Tovik::Base::CentralBus;

// Frames per second of the mix, used to turn frame counts into seconds: the 50 ms allowed for a
// merge are 2400 frames.
constexpr int kRate = 48000;

// The first mixed frame at or after `from` whose loudness passes `threshold`, or none.
std::optional<std::size_t> FirstSound(const engine::LoopbackAudioDevice& mix, std::size_t from,
                                      float threshold) {
  // The mix is interleaved stereo, so a frame's two samples sit at frame * 2 and frame * 2 + 1,
  // and either one passing the threshold counts.
  for (std::size_t frame = from; frame < mix.MixedFrames(); ++frame) {
    if (std::abs(mix.Mix()[frame * 2]) > threshold || std::abs(mix.Mix()[frame * 2 + 1]) > threshold)
      return frame;
  }
  return std::nullopt;
}

// The start is given in frames and doubled into a sample index, so both channels are covered. A
// start at or past the end of the mix gives 0, the same as silence.
float Peak(const engine::LoopbackAudioDevice& mix, std::size_t from) {
  float peak = 0;
  for (std::size_t i = from * 2; i < mix.Mix().size(); ++i) peak = std::max(peak, std::abs(mix.Mix()[i]));
  return peak;
}

// Remembers how much had been mixed when each merge was announced.
struct MergeMarks {
  // The subscription is declared last, so it is made once marks exists and goes before marks does.
  // It holds this object's address, which is why copying is deleted.
  explicit MergeMarks(const engine::LoopbackAudioDevice& mix)
      : mix(mix), heard(CentralBus::Subscribe<MergeEvent>({this, &MergeMarks::Heard}, 0)) {}
  MergeMarks(const MergeMarks&) = delete;
  MergeMarks& operator=(const MergeMarks&) = delete;
  void Heard(MergeEvent&) { marks.push_back(mix.MixedFrames()); }
  const engine::LoopbackAudioDevice& mix;
  std::vector<std::size_t> marks;
  engine::Subscription heard;
};

// The game scene, its save game in a folder of the test's own, its sounds mixed by a loopback
// device.
class GameSoundsInTheGame : public ::testing::Test {
 protected:
  GameSoundsInTheGame() {
    engine::RunStartupHooks();
    RegisterGameTypes();
    engine::Platform::SetDataFolder(dataFolder.Root());
    auto device = engine::LoopbackAudioDevice::Open(kRate);
    // The plain pointer has to be taken before the device is moved into the audio service, which
    // owns it from then on. It is null if the device did not open, so the tests check it first.
    mix = device.get();
    engine.GetWorld().Service<engine::Audio>().UseDevice(std::move(device));
  }
  ~GameSoundsInTheGame() override { engine::Platform::SetDataFolder({}); }

  // Boots the game scene into its first level.
  void Boot() {
    ASSERT_TRUE(engine.LoadScene("Main"));
    engine.Step(30);
    ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  }

  // Merges the first pair of items in play that makes an item which goes back into play.
  bool MergeAPair() {
    std::vector<AItem*> items;
    for (AItem* item : engine.GetWorld().FindComponents<AItem>()) {
      if (item->IsInPlay()) items.push_back(item);
    }
    // Pairs are tried in both orders, so the result does not depend on CanBeMerged being
    // symmetric. The first pair that passes settles the answer: if its StartMerge returns false,
    // no further pair is tried.
    for (AItem* a : items) {
      for (AItem* b : items) {
        if (a != b && AItem::CanBeMerged(*a, *b)) return a->StartMerge(*b);
      }
    }
    return false;
  }

  engine::TempFolder dataFolder;
  engine::TestEngine engine;
  engine::LoopbackAudioDevice* mix = nullptr;
};

TEST_F(GameSoundsInTheGame, AMergeIsHeardInTheMixWithinFiftyMillisecondsOfItsEvent) {
  ASSERT_NE(mix, nullptr);
  Boot();
  // Made after the boot, so a merge announced while the scene starts up would not be counted.
  MergeMarks merges(*mix);
  ASSERT_TRUE(MergeAPair());
  engine.StepSeconds(1.0);
  ASSERT_EQ(merges.marks.size(), 1u);
  // With no sound at all FirstSound returns none, and the frame count stands in for it. That is
  // not below the mark, so this check passes and the missing sound is reported by the assertion
  // after it. The threshold is ten times lower here than for the merge itself, to catch faint
  // noise as well.
  EXPECT_FALSE(FirstSound(*mix, 0, 0.001f).value_or(mix->MixedFrames()) < merges.marks[0])
      << "nothing is heard before the merge";
  const std::optional<std::size_t> heard = FirstSound(*mix, merges.marks[0], 0.01f);
  ASSERT_TRUE(heard.has_value()) << "the merge made no sound";
  // The search began at the mark, so the unsigned difference cannot wrap. A sound 1200 frames
  // after the mark gives 1200 / 48000 = 0.025 s.
  const double latency = static_cast<double>(*heard - merges.marks[0]) / kRate;
  EXPECT_LE(latency, 0.05);
}

TEST_F(GameSoundsInTheGame, WithSoundOffTheMixStaysSilent) {
  ASSERT_NE(mix, nullptr);
  Boot();
  PlayerSettings quiet = SaveGameManager::Instance()->Settings();
  quiet.sound = false;
  SaveGameManager::Instance()->SetSettings(quiet);
  // Taken after the sound is switched off, so whatever the boot may have played is left out of the
  // peak.
  const std::size_t from = mix->MixedFrames();
  MergeMarks merges(*mix);
  ASSERT_TRUE(MergeAPair());
  CentralBus::Raise(ItemCompleteEvent{});
  CentralBus::Raise(CoinsEvent{{}, 5, 5});
  engine.StepSeconds(1.0);
  // Proves that a merge was really announced; without it the silence would show nothing.
  EXPECT_EQ(merges.marks.size(), 1u);
  EXPECT_EQ(Peak(*mix, from), 0.0f);
  EXPECT_TRUE(engine.GetWorld().Service<engine::Audio>().Playing().empty());

  quiet.sound = true;
  SaveGameManager::Instance()->SetSettings(quiet);
  CentralBus::Raise(MergeEvent{});
  engine.Step(6);
  // The same start frame still works, because everything from there to the switch was exactly zero
  // and any peak must come from the last merge.
  EXPECT_GT(Peak(*mix, from), 0.05f) << "sound on again";
}

// A scene of the sounds alone: the save game and the game's sounds.
std::string SoundsScene(const std::string& mergeClip) {
  // The clip path is pasted into the JSON as it is, so it must not contain characters that need
  // escaping.
  return R"({"objects": [
      {"name": "SaveGameManager", "components": [{"type": "SaveGameManager"}]},
      {"name": "Feedback", "components": [{"type": "GameSounds", "merge": ")" +
         mergeClip + R"(", "button": "sounds/button.ogg", "mergeChainSeconds": 1.0}]}]})";
}

class GameSoundsAlone : public ::testing::Test {
 protected:
  GameSoundsAlone() {
    engine::RunStartupHooks();
    RegisterGameTypes();
    engine::Platform::SetDataFolder(dataFolder.Root());
  }
  ~GameSoundsAlone() override { engine::Platform::SetDataFolder({}); }

  // Returns the first sound component found, or null if the scene produced none, which the callers
  // assert against.
  GameSounds* Boot(engine::TestEngine& on, const std::string& mergeClip) {
    on.LoadSceneJson(SoundsScene(mergeClip));
    on.Step();
    auto found = on.GetWorld().FindComponents<GameSounds>();
    return found.empty() ? nullptr : found[0];
  }

  // The engine is a local of each test and is gone before the fixture's destructor resets the data
  // folder.
  engine::TempFolder dataFolder;
};

TEST_F(GameSoundsAlone, AMissingOrDamagedClipIsALocatedErrorAndTheGamePlaysOnInSilence) {
  engine::TempFolder assets;
  // This file starts with the Ogg page marker but holds no valid stream, while the missing clip is
  // never written, so opening and decoding fail separately.
  assets.Write("sounds/cut.ogg", "OggS and then nothing");
  assets.Write("sounds/button.ogg", "");
  engine::TestEngine engine(assets.Root());
  for (const char* clip : {"sounds/missing.ogg", "sounds/cut.ogg"}) {
    SCOPED_TRACE(clip);
    // Cleared so that the second round cannot pass on errors left by the first.
    engine.Log().Clear();
    GameSounds* sounds = Boot(engine, clip);
    ASSERT_NE(sounds, nullptr);
    const std::vector<std::string> errors = engine.Errors();
    ASSERT_FALSE(errors.empty());
    // The scene names a button clip too, so other errors may stand beside this one; it is enough
    // that one line names the clip under test.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find(clip) != std::string::npos;
    })) << errors[0];
    CentralBus::Raise(MergeEvent{});
    engine.Step(3);
    EXPECT_TRUE(engine.GetWorld().Service<engine::Audio>().Playing().empty());
  }
}

TEST_F(GameSoundsAlone, QuickMergesClimbInPitchStepByStepAndAPauseStartsAgain) {
  engine::TestEngine engine;
  GameSounds* sounds = Boot(engine, "sounds/merge.ogg");
  ASSERT_NE(sounds, nullptr);
  ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  // Caps the climb at step 3, low enough for the run of merges below to reach it.
  sounds->mergePitchSteps = 3;
  std::vector<int> steps;
  std::vector<float> pitches;
  engine::Audio& audio = engine.GetWorld().Service<engine::Audio>();
  // The chain lasts 1.0 s from the previous merge, not from the first: the fourth merge comes 1.9
  // s after the first and still climbs to step 3. The fifth stays at the cap, the 1.2 s wait
  // starts again at 0, and the last one climbs to 1.
  for (double wait : {0.0, 0.5, 0.5, 0.9, 0.3, 1.2, 0.2}) {
    engine.StepSeconds(wait);
    CentralBus::Raise(MergeEvent{});
    steps.push_back(sounds->MergeStep());
    // Read straight after the event without a step, so the merge has to start its sound while the
    // event is being raised, and the newest sound has to be last in the list.
    pitches.push_back(audio.Playing().back().settings.pitch);
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 3, 0, 1}));
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  EXPECT_NEAR(pitches[3], std::pow(sounds->mergePitchStep, 3.0f), 1e-4);
  EXPECT_FLOAT_EQ(pitches[5], 1.0f);
}

TEST_F(GameSoundsAlone, EveryButtonAFingerClicksSoundsTheClick) {
  engine::TestEngine engine;
  engine::Screen::SetSize(540, 960);
  engine::ScriptedInput& input = engine.GetWorld().Service<engine::ScriptedInput>();
  engine.LoadSceneJson(R"({"objects": [
      {"name": "SaveGameManager", "components": [{"type": "SaveGameManager"}]},
      {"name": "Ui", "components": [{"type": "Canvas", "mode": "screenOverlay", "scaleMode": "constantPixelSize"}],
       "children": [
        {"name": "AnyButton", "components": [
          {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "size": [200, 100]},
          {"type": "Image"}, {"type": "Button"}]}]},
      {"name": "Feedback", "components": [{"type": "GameSounds", "button": "sounds/button.ogg"}]}]})");
  engine.Step();
  ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  // The button covers x 100 to 300 and y 100 to 200, so this point is its centre. Checking the hit
  // first keeps a layout error from looking like a missing sound.
  ASSERT_NE(engine.GetWorld().Service<engine::UiRunner>().ButtonAt({200, 150}), nullptr);
  input.Tap({200, 150}, 1);
  engine.Step(3);
  const std::vector<engine::PlayingSound> playing = engine.GetWorld().Service<engine::Audio>().Playing();
  // The button has no click listener in the data, so its sound must come from the sound component
  // noticing clicks by itself.
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing[0].clip->AssetPath(), "sounds/button.ogg");
}

}  // namespace
