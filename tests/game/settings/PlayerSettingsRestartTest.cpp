// The player's settings across a restart of the game: two runs of the game scene, one after the
// other, on one save folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "base/ui/UiManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/StartupHooks.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/main/Main.h"
#include "game/panels/SettingsPanel.h"
#include "game/registry/GameTypes.h"
#include "game/save/SaveGameManager.h"
#include "game/settings/Variables.h"

namespace {

// The runs of one test share the data folder while each has an engine of its own, so a setting has
// to pass through the save file to reach the next run.
class SettingsAcrossARestart : public ::testing::Test {
 protected:
  SettingsAcrossARestart() {
    engine::RunStartupHooks();
    RegisterGameTypes();
    engine::Platform::SetDataFolder(data.Root());
  }
  ~SettingsAcrossARestart() override { engine::Platform::SetDataFolder({}); }

  // A missing file gives empty text, and from that an empty progress entry.
  std::string SaveText() const {
    std::ifstream in(data.Root() / "savegame.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The "SaveData100" entry as the file holds it, from its key to its closing brace.
  std::string ProgressEntry() const {
    // The key and the first brace indented by two spaces mark the entry; the inner object closes
    // deeper and does not match. If either mark is missing the result is empty, which is why the
    // first test asserts that it is not.
    const std::string text = SaveText();
    const std::size_t begin = text.find("\"SaveData100\"");
    const std::size_t end = text.find("\n  }", begin);
    return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                  : text.substr(begin, end + 4 - begin);
  }

  // One run of the game: the scene, `play` on its first second, then the app quits.
  template <class Play>
  void Run(Play play, std::optional<GameplayVars::Merge> commandLineMerge = std::nullopt) {
    // Local to the run, so the whole engine is gone before the next run starts.
    engine::TestEngine game;
    // Changes this engine's assets before the scene loads, so the override is in force from the
    // start and ends with the engine. A failed assertion here leaves Run, not the test that called
    // it.
    if (commandLineMerge) ASSERT_TRUE(OverrideMergeMode(game.GetAssets(), *commandLineMerge));
    ASSERT_TRUE(game.LoadScene("Main"));
    game.StepSeconds(1.0);
    play(game);
    // Quitting is a save point, so what `play` changed is on disk when Run returns.
    game.GetWorld().SendAppQuit();
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
  }

  engine::TempFolder data;
};

TEST_F(SettingsAcrossARestart, WhatThePlayerSetIsWhatTheNextRunPlaysWith) {
  // A run that changes nothing writes the progress entry to compare with later.
  Run([](engine::TestEngine&) {});
  const std::string progressBefore = ProgressEntry();
  ASSERT_FALSE(progressBefore.empty());

  Run([](engine::TestEngine&) {
    SettingsPanel* panel = Tovik::Base::UiManager::Instance()->ShowOverlay<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    panel->ToggleSound();
    panel->ToggleReducedMotion();
    // From the untouched choice, one toggle lands on DragNDrop.
    panel->ToggleMergeMode();
    EXPECT_EQ(Main::Instance()->Variables()->gameplay.MergeMode(), GameplayVars::Merge::DragNDrop)
        << "the new mode holds at once";
    panel->Close();
  });
  EXPECT_EQ(ProgressEntry(), progressBefore) << "the progress record is byte for byte what it was";

  Run([](engine::TestEngine& game) {
    const PlayerSettings& settings = SaveGameManager::Instance()->Settings();
    EXPECT_FALSE(settings.sound);
    // Vibration was not toggled, so it must still have its default.
    EXPECT_TRUE(settings.vibration);
    EXPECT_TRUE(settings.reducedMotion);
    EXPECT_EQ(settings.merge, PlayerSettings::MergeChoice::DragNDrop);
    EXPECT_EQ(Main::Instance()->Variables()->gameplay.MergeMode(), GameplayVars::Merge::DragNDrop);
    EXPECT_TRUE(game.GetWorld().Service<engine::Audio>().Muted()) << "sound off holds from the start";
  });
}

TEST_F(SettingsAcrossARestart, TheCommandLinesMergeModeWinsForOneRunAndChangesNoSetting) {
  Run([](engine::TestEngine&) {
    // Starts from a copy of the current settings, so nothing but the merge choice changes.
    PlayerSettings settings = SaveGameManager::Instance()->Settings();
    settings.merge = PlayerSettings::MergeChoice::DragNDrop;
    SaveGameManager::Instance()->SetSettings(settings);
  });
  Run(
      [](engine::TestEngine&) {
        EXPECT_EQ(Main::Instance()->Variables()->gameplay.MergeMode(), GameplayVars::Merge::Tap);
      },
      GameplayVars::Merge::Tap);
  // The run before this one also saved as it quit. Had the override leaked into the settings, Tap
  // would be stored now.
  Run([](engine::TestEngine&) {
    EXPECT_EQ(SaveGameManager::Instance()->Settings().merge, PlayerSettings::MergeChoice::DragNDrop);
    EXPECT_EQ(Main::Instance()->Variables()->gameplay.MergeMode(), GameplayVars::Merge::DragNDrop);
  });
}

}  // namespace
