/*
 * Checks which game events make the device vibrate, and how long and strongly. The fixture loads a
 * scene with just the save game and the vibration component, and has the platform write its pulses
 * into a vector. A helper raises a fixed run of events on the bus, and the tests read the vector
 * by index, so the order of raising decides which pulse is which.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/bus/CentralBus.h"
#include "engine/core/StartupHooks.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/events/GameEvents.h"
#include "game/haptics/GameHaptics.h"
#include "game/registry/GameTypes.h"
#include "game/save/SaveGameManager.h"

namespace {

using Tovik::Base::CentralBus;

// The save game and the game's vibration, with the platform's pulses recorded.
class GameVibration : public ::testing::Test {
 protected:
  GameVibration() {
    engine::RunStartupHooks();
    RegisterGameTypes();
    engine::Platform::SetDataFolder(dataFolder.Root());
    engine::Haptics::RecordInto(&pulses);
    engine.LoadSceneJson(R"({"objects": [
        {"name": "SaveGameManager", "components": [{"type": "SaveGameManager"}]},
        {"name": "Feedback", "components": [{"type": "GameHaptics"}]}]})");
    engine.Step();
  }
  ~GameVibration() override {
    // The vector is a member and dies right after this body, so the recorder has to let go of it
    // here.
    engine::Haptics::RecordInto(nullptr);
    engine::Platform::SetDataFolder({});
  }

  void PickMergeAndFinish() {
    CentralBus::Raise(ItemPickEvent{});
    CentralBus::Raise(MergeEvent{});
    CentralBus::Raise(ItemCompleteEvent{});
    CentralBus::Raise(ItemDropEvent{});
    CentralBus::Raise(LevelDoneEvent{});
  }

  engine::TempFolder dataFolder;
  engine::TestEngine engine;
  std::vector<engine::HapticPulse> pulses;
};

TEST_F(GameVibration, APickAndAMergeAreShortTapsAndAFinishedItemALongerFullOne) {
  PickMergeAndFinish();
  ASSERT_EQ(pulses.size(), 3u) << "a drop or the level's end do not vibrate";
  EXPECT_LE(pulses[0].seconds, 0.05f);
  EXPECT_LE(pulses[1].seconds, 0.05f);
  EXPECT_LT(pulses[0].strength, pulses[1].strength) << "a pick is lighter than a merge";
  // With a merge at the allowed 0.05 s, the finished item has to vibrate for at least 0.2 s.
  EXPECT_GE(pulses[2].seconds, 4 * pulses[1].seconds);
  EXPECT_FLOAT_EQ(pulses[2].strength, 1.0f);
}

TEST_F(GameVibration, NothingVibratesWhileThePlayerHasVibrationOff) {
  PlayerSettings settings = SaveGameManager::Instance()->Settings();
  settings.vibration = false;
  SaveGameManager::Instance()->SetSettings(settings);
  PickMergeAndFinish();
  EXPECT_TRUE(pulses.empty());
  settings.vibration = true;
  SaveGameManager::Instance()->SetSettings(settings);
  // The vector was still empty up to here, so the single pulse counted next can only be this
  // merge's.
  CentralBus::Raise(MergeEvent{});
  EXPECT_EQ(pulses.size(), 1u);
}

}  // namespace
