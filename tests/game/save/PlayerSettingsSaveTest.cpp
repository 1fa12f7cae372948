/*
 * Checks how the player's settings are stored beside the level in one savegame.json, and how they
 * come back. Each test boots a scene holding a single SaveGameManager over a temporary data
 * folder, sometimes with a save file written first, because the manager has loaded its record by
 * the time Boot returns. Changes go in through SetSettings and reach the disk when the world sends
 * a pause or quit. The tests then read the file back, either parsed as JSON or as raw text where
 * the exact bytes matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "base/bus/CentralBus.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/events/GameEvents.h"
#include "game/save/SaveGameManager.h"
#include "game/save/SaveTypes.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOneManager =
    R"({"objects": [{"name": "SaveGameManager", "components": [{"type": "SaveGameManager"}]}]})";

// The "SaveData100" entry as the file holds it, from its key to its closing brace.
std::string ProgressEntry(const std::string& fileText) {
  // The end is the first closing brace indented by exactly two spaces. The inner "value" object
  // closes with four, so its brace does not match. The 4 added below is the length of that end
  // mark, which keeps the brace in the result. Without the key or the end mark the result is
  // empty.
  const std::size_t begin = fileText.find("\"SaveData100\"");
  if (begin == std::string::npos) return {};
  const std::size_t end = fileText.find("\n  }", begin);
  return end == std::string::npos ? std::string{} : fileText.substr(begin, end + 4 - begin);
}

class PlayerSettingsSave : public ::testing::Test {
 protected:
  // The members are already built here, so the folder exists, and the data folder is set before
  // any test boots a manager.
  PlayerSettingsSave() {
    RegisterSaveTypes();
    engine::Platform::SetDataFolder(folder.Root());
  }
  // Runs before the temporary folder is destroyed, so the platform does not keep pointing at it
  // for the next test.
  ~PlayerSettingsSave() override { engine::Platform::SetDataFolder({}); }

  fs::path SavePath() const { return folder.Root() / "savegame.json"; }
  std::string ReadSave() const {
    std::ifstream in(SavePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // May return null, so callers assert on the result. A test that needs a stored file must write
  // it before this call.
  SaveGameManager* Boot() {
    engine.LoadSceneJson(kOneManager);
    return SaveGameManager::Instance();
  }

  engine::TempFolder folder;
  engine::TestEngine engine;
};

TEST_F(PlayerSettingsSave, AFreshInstallHasSoundVibrationFullMotionAndTheTuningMergeMode) {
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  const PlayerSettings& settings = manager->Settings();
  EXPECT_TRUE(settings.sound);
  EXPECT_TRUE(settings.vibration);
  EXPECT_FALSE(settings.reducedMotion);
  EXPECT_EQ(settings.merge, PlayerSettings::MergeChoice::Tuning);
  // The Tuning choice names no mode of its own, hence the empty optional: the game's tuning
  // decides.
  EXPECT_FALSE(settings.MergeMode().has_value());
}

TEST_F(PlayerSettingsSave, SettingsAreKeptUnderTheirOwnKeyAndLoadedByTheNextRun) {
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  PlayerSettings chosen;
  chosen.sound = false;
  chosen.vibration = false;
  chosen.reducedMotion = true;
  chosen.merge = PlayerSettings::MergeChoice::DragNDrop;
  manager->SetSettings(chosen);
  EXPECT_FALSE(fs::exists(SavePath())) << "settings reach the file at the save points, like the level";
  // Quitting is a save point, so the file exists from here on.
  engine.GetWorld().SendAppQuit();

  const nlohmann::json stored = nlohmann::json::parse(ReadSave());
  EXPECT_EQ(stored["PlayerSettings"]["__type"], "PlayerSettings");
  EXPECT_EQ(stored["PlayerSettings"]["value"]["sound"], false);
  EXPECT_EQ(stored["SaveData100"]["value"].size(), 1u) << "the progress record holds the level only";

  // The choice is stored as a number, so DragNDrop must stay 2 for files already written to keep
  // their meaning.
  EXPECT_EQ(stored["PlayerSettings"]["value"]["merge"], 2);
}

TEST_F(PlayerSettingsSave, StoredSettingsAreTheSettingsOfTheRun) {
  folder.Write("savegame.json", R"({
      "SaveData100": {"__type": "SaveData100", "value": {"level": 2}},
      "PlayerSettings": {"__type": "PlayerSettings",
                         "value": {"sound": false, "vibration": false, "reducedMotion": true, "merge": 1}}})");
  // The stored merge value 1 comes back as Tap.
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->Settings().sound);
  EXPECT_FALSE(manager->Settings().vibration);
  EXPECT_TRUE(manager->Settings().reducedMotion);
  EXPECT_EQ(manager->Settings().MergeMode(), GameplayVars::Merge::Tap);
  EXPECT_TRUE(engine.Errors().empty());
}

// The progress entry is what players' files already hold; settings must never reshape it.
TEST_F(PlayerSettingsSave, TheProgressRecordIsByteForByteWhatItWasWithoutSettings) {
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  // A fresh start is at level 1, so two finished levels give the 3 expected below.
  manager->OnLevelDone();
  manager->OnLevelDone();
  engine.GetWorld().SendAppPause(true);
  const std::string before = ProgressEntry(ReadSave());
  EXPECT_EQ(before,
            "\"SaveData100\": {\n"
            "    \"__type\": \"SaveData100\",\n"
            "    \"value\": {\n"
            "      \"level\": 3\n"
            "    }\n"
            "  }");

  PlayerSettings quiet;
  quiet.sound = false;
  quiet.merge = PlayerSettings::MergeChoice::Tap;
  manager->SetSettings(quiet);
  // This second save does write the changed settings, so equal text shows that they stayed out of
  // the progress entry.
  engine.GetWorld().SendAppPause(true);
  EXPECT_EQ(ProgressEntry(ReadSave()), before);
}

TEST_F(PlayerSettingsSave, AnOlderOrDamagedSettingsEntryKeepsTheLevelAndFallsBackFieldByField) {
  folder.Write("savegame.json", R"({
      "SaveData100": {"__type": "SaveData100", "value": {"level": 6}},
      "PlayerSettings": {"__type": "PlayerSettings", "value": {"sound": false, "vibration": "loud"}}})");
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Level(), 6);
  EXPECT_FALSE(manager->Settings().sound);
  EXPECT_TRUE(manager->Settings().vibration) << "an unreadable field keeps its default";
  EXPECT_EQ(manager->Settings().merge, PlayerSettings::MergeChoice::Tuning)
      << "a missing field keeps its default";
  // One error for the unreadable "loud"; the missing fields add none.
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_NE(engine.Errors()[0].find("savegame.json"), std::string::npos) << engine.Errors()[0];
}

TEST_F(PlayerSettingsSave, OnlyAChangeTellsTheGame) {
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  struct Counter {
    int heard = 0;
    void Heard(PlayerSettingsEvent&) { ++heard; }
  } counter;
  engine::Subscription heard =
      Tovik::Base::CentralBus::Subscribe<PlayerSettingsEvent>({&counter, &Counter::Heard}, 0);
  PlayerSettings settings = manager->Settings();
  // Equal to the current settings, so no event is raised. The next call changes vibration and
  // raises one; the third repeats it and is silent again, which leaves a count of 1.
  manager->SetSettings(settings);
  settings.vibration = false;
  manager->SetSettings(settings);
  manager->SetSettings(settings);
  heard.Cancel();
  EXPECT_EQ(counter.heard, 1);
  EXPECT_FALSE(manager->Settings().vibration);
}

}  // namespace
