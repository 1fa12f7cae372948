/*
 * Follows the player's level through SaveGameManager: loaded with the scene, moved on by finished
 * levels, and written to savegame.json. Tests put a save file in place first, then boot a scene,
 * since the manager takes its level from the file during the load. From there they drive it by
 * direct calls, bus events or the world's pause and quit signals, and compare the file, the error
 * log and the recorded analytics reports with what is expected. The remaining cases cover damaged
 * or out-of-range records, a duplicate manager, and keys the manager does not own.
 */
#include <gtest/gtest.h>

#include "base/bus/CentralBus.h"
#include "game/events/GameEvents.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/TovikAnalyticsDummy.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/save/SaveGameManager.h"
#include "game/save/SaveTypes.h"

namespace {

namespace fs = std::filesystem;

// Records every report, in order, as "started 3", "completed 3", "failed 3".
class RecordingAnalytics : public Tovik::Base::TovikAnalytics {
 public:
  // The manager takes ownership of this object, so the reports go to a vector the fixture holds,
  // where a test can still read them.
  explicit RecordingAnalytics(std::vector<std::string>& reports) : reports_(reports) {}
  void OnLevelStarted(int level) override { reports_.push_back("started " + std::to_string(level)); }
  void OnLevelCompleted(int level) override { reports_.push_back("completed " + std::to_string(level)); }
  // The overloads with a score leave a different text, so a report sent through the wrong overload
  // fails the comparison.
  void OnLevelCompleted(int level, int score) override {
    reports_.push_back("completed " + std::to_string(level) + " score " + std::to_string(score));
  }
  void OnLevelFailed(int level) override { reports_.push_back("failed " + std::to_string(level)); }
  void OnLevelFailed(int level, int score) override {
    reports_.push_back("failed " + std::to_string(level) + " score " + std::to_string(score));
  }
  void TrackDesignEvent(std::string_view eventName, float) override {
    reports_.push_back("design " + std::string(eventName));
  }

 private:
  std::vector<std::string>& reports_;
};

constexpr const char* kOneManager =
    R"({"objects": [{"name": "SaveGameManager", "components": [{"type": "SaveGameManager"}]}]})";

// The raw string stops just before the number; the three closing braces end the value, the entry
// and the whole file. The number is not checked, so a test can pass -5 to get an out-of-range
// record.
std::string SavedText(int level) {
  return R"({"SaveData100": {"__type": "SaveData100", "value": {"level": )" + std::to_string(level) + "}}}";
}

// A headless engine whose data folder is a fresh folder of the test's own.
class SaveGame : public ::testing::Test {
 protected:
  // The types must be registered before a scene or save file names them, and the folder set before
  // the manager looks for its file.
  SaveGame() {
    RegisterSaveTypes();
    engine::Platform::SetDataFolder(folder.Root());
  }
  ~SaveGame() override { engine::Platform::SetDataFolder({}); }

  fs::path SavePath() const { return folder.Root() / "savegame.json"; }
  void WriteSave(const std::string& text) const { folder.Write("savegame.json", text); }
  std::string ReadSave() const {
    std::ifstream in(SavePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A missing file reads as empty text, which the JSON parser rejects with an exception, so the
  // test fails instead of seeing a made-up level.
  int SavedLevel() const {
    return nlohmann::json::parse(ReadSave())["SaveData100"]["value"]["level"].get<int>();
  }

  SaveGameManager* Boot(const char* scene = kOneManager) {
    engine.LoadSceneJson(scene);
    SaveGameManager* manager = SaveGameManager::Instance();
    // Swapped in after the scene has loaded, so the list holds just what is reported from here on.
    // With no manager there is nothing to attach to, and the caller gets the null.
    if (manager) manager->SetAnalytics(std::make_unique<RecordingAnalytics>(reports));
    return manager;
  }

  engine::TempFolder folder;
  engine::TestEngine engine;
  std::vector<std::string> reports;
};

TEST_F(SaveGame, AFreshInstallPlaysLevelOneAndThePauseWritesTheRecord) {
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Level(), 1);
  EXPECT_EQ(manager->saveData100Tag, "SaveData100");
  EXPECT_FALSE(fs::exists(SavePath())) << "nothing is written before the first save point";

  engine.Step();
  engine.GetWorld().SendAppPause(true);
  ASSERT_TRUE(fs::exists(SavePath()));
  // Compares the parsed entry, so spacing and other keys in the file play no part.
  EXPECT_EQ(nlohmann::json::parse(ReadSave())["SaveData100"], nlohmann::json::parse(SavedText(1))["SaveData100"]);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(SaveGame, TheSavedLevelIsTheLevelToPlay) {
  WriteSave(SavedText(7));
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Level(), 7);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(SaveGame, LevelReportsGoToAnalyticsAndAFinishedLevelIsSavedAtOnce) {
  WriteSave(SavedText(4));
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);

  manager->OnLevelStarted();
  manager->OnLevelFailed();
  // Each direct call finishes a level, with no start needed between them: 4 to 5, then 5 to 6. The
  // failure before them leaves the level at 4. Reports carry the level just finished, not the new
  // one.
  manager->OnLevelDone();
  manager->OnLevelDone();
  EXPECT_EQ(reports, (std::vector<std::string>{"started 4", "failed 4", "completed 4", "completed 5"}));
  EXPECT_EQ(manager->Level(), 6);
  // No pause or quit was sent, so the file can hold 6 only if finishing a level saves by itself.
  EXPECT_EQ(SavedLevel(), 6) << "a game killed before the next pause keeps the finished levels";
}

TEST_F(SaveGame, TheLevelNumberStopsAtTheLargestNumberAndALevelBelowOneIsOne) {
  // The largest 32-bit int. One more would overflow, so finishing this level has to leave the
  // number where it is.
  WriteSave(SavedText(2147483647));
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  manager->OnLevelDone();
  EXPECT_EQ(manager->Level(), 2147483647);
  EXPECT_EQ(SavedLevel(), 2147483647);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(SaveGame, ALevelBelowOneInTheFileIsReadAsOne) {
  WriteSave(SavedText(-5));
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Level(), 1);
  // The -5 is raised to 1 and the change is logged as a warning that names the field.
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Warning, "SaveData100.value.level: value out of range; clamped"));
}

TEST_F(SaveGame, ResumingWritesNothingAndQuittingWrites) {
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);

  // False means the app is coming back, which is no save point.
  engine.GetWorld().SendAppPause(false);
  EXPECT_FALSE(fs::exists(SavePath()));

  engine.GetWorld().SendAppQuit();
  EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(SaveGame, TheAnalyticsServiceIsADoNothingOneUntilReplaced) {
  // Loads the scene without Boot, which would put the recording service in place of the default
  // one under test.
  engine.LoadSceneJson(kOneManager);
  SaveGameManager* manager = SaveGameManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(dynamic_cast<Tovik::Base::TovikAnalyticsDummy*>(&manager->Analytics()), nullptr);
  manager->OnLevelDone();
  EXPECT_EQ(manager->Level(), 2);
}

TEST_F(SaveGame, TheManagerAndItsLevelSurviveTheNextSceneLoad) {
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  manager->OnLevelDone();
  engine.Step();
  // The next scene is empty, so a manager found afterwards must be the one from before. The same
  // pointer shows it was kept, not rebuilt from the file.
  engine.LoadSceneJson(R"({"objects": []})");
  engine.Step();
  EXPECT_EQ(SaveGameManager::Instance(), manager);
  EXPECT_EQ(manager->Level(), 2);
}

// A second manager arriving with a scene destroys itself without loading anything; a pause in the
// same frame must not let its unloaded default (level 1) overwrite the player's progress.
TEST_F(SaveGame, ADuplicateManagerNeverWritesOverTheSavedLevel) {
  WriteSave(SavedText(5));
  SaveGameManager* manager = Boot(R"({"objects": [
      {"name": "First", "components": [{"type": "SaveGameManager"}]},
      {"name": "Second", "components": [{"type": "SaveGameManager"}]}]})");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Owner().Name(), "First");

  // Sent before any step, in the frame of the load; the quit below repeats the check after a step.
  // Both must leave 5 in the file.
  engine.GetWorld().SendAppPause(true);
  EXPECT_EQ(SavedLevel(), 5);
  engine.Step();
  engine.GetWorld().SendAppQuit();
  EXPECT_EQ(SavedLevel(), 5);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(SaveGame, ADamagedSaveIsReportedOnceAndTheGameStartsAtLevelOne) {
  // Valid JSON, but the level is text, so the record cannot be read and the level falls back to 1.
  WriteSave(R"({"SaveData100": {"__type": "SaveData100", "value": {"level": "seven"}}})");
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Level(), 1);
  ASSERT_EQ(engine.Errors().size(), 1u);
  // The error must name the full path, so that the file can be found from the log.
  EXPECT_NE(engine.Errors()[0].find(SavePath().string()), std::string::npos) << engine.Errors()[0];

  engine.GetWorld().SendAppPause(true);
  EXPECT_EQ(SavedLevel(), 1);
  bool copyKept = false;
  for (const auto& entry : fs::directory_iterator(folder.Root())) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; whatever follows "bad-" is free.
    copyKept |= entry.path().filename().string().rfind("savegame.json.bad-", 0) == 0;
  }
  EXPECT_TRUE(copyKept) << "the damaged file is kept beside the new one";
}

TEST_F(SaveGame, KeysOfOtherVersionsStayInTheFile) {
  WriteSave(R"({"SaveData100": {"__type": "SaveData100", "value": {"level": 3}},
                "SaveData200": {"__type": "SaveData200", "value": {"coins": 40}}})");
  Boot();
  // The save must carry over entries the manager does not use. A writer that put out its own
  // record alone would lose the 40 coins.
  engine.GetWorld().SendAppPause(true);
  const nlohmann::json stored = nlohmann::json::parse(ReadSave());
  EXPECT_EQ(stored["SaveData200"]["value"]["coins"], 40);
  EXPECT_EQ(stored["SaveData100"]["value"]["level"], 3);
}

TEST_F(SaveGame, AWonLevelMovesTheSavedLevelOnOncePerLevelPlayed) {
  WriteSave(SavedText(4));
  SaveGameManager* manager = Boot();
  ASSERT_NE(manager, nullptr);
  // A level start lets the next done event count. Of the two done events after it, the first moves
  // 4 to 5 and the second is ignored; the start of level 5 lets one more through, to 6.
  Tovik::Base::CentralBus::Raise(LevelStartEvent{{}, 4, 3});
  Tovik::Base::CentralBus::Raise(LevelDoneEvent{});
  Tovik::Base::CentralBus::Raise(LevelDoneEvent{});  // the same level reported again
  EXPECT_EQ(manager->Level(), 5);
  Tovik::Base::CentralBus::Raise(LevelStartEvent{{}, 5, 3});
  Tovik::Base::CentralBus::Raise(LevelDoneEvent{});
  EXPECT_EQ(manager->Level(), 6);
  // The start events leave no "started" report here, and the repeated done event leaves no second
  // "completed 4".
  EXPECT_EQ(reports, (std::vector<std::string>{"completed 4", "completed 5"}));
}


}  // namespace
