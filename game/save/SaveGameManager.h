// SaveGameManager: keeps the player's progress (the level to play) in the save file "savegame.json"
// and reports the start, completion and failure of a level to the analytics service.
//
// A Singleton<SaveGameManager> in the game scene that survives scene loads. When created it opens
// the save file in the platform's data folder and loads the SaveData100 record under the key
// "SaveData100" (a new record, level 1, when the file or the key is absent or cannot be read), and
// makes a do-nothing analytics service. The record in memory is the single source of the level
// number while the game runs. The file is written at the save points: when a level is done
// (OnLevelDone(), after the number moves on), when the application is paused (not when it
// resumes) and when it quits, so a game killed between them loses at most the level in play.
// The level number stops at the largest 32-bit number instead of overflowing. A file that cannot
// be read is left alone and never written this run (see engine/savefile/SaveFile.h); play goes on
// with the level in memory.
// The level operations take no arguments so that bindable events (a button's click) can call them.
// The save game also listens for itself: LevelDoneEvent moves the level on (OnLevelDone), once per
// level played (a second report before the next LevelStartEvent counts nothing), so that a player
// who leaves from the game-done panel comes back to the next level.
// Beside the progress it keeps the player's settings (PlayerSettings) under their own key,
// "PlayerSettings", loaded and written with it, and the player's coins under "Coins"; the
// "SaveData100" entry is never touched by them.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/services/TovikAnalytics.h"
#include "base/singletons/Singleton.h"
#include "engine/eventbus/Subscription.h"
#include "engine/savefile/SaveFile.h"
#include "game/events/GameEvents.h"
#include "game/save/SaveData100.h"
#include "game/settings/PlayerSettings.h"

class SaveGameManager : public Tovik::Base::Singleton<SaveGameManager> {
  M3D_TYPE(SaveGameManager, Tovik::Base::Singleton<SaveGameManager>)

 public:
  /// The save file's name, in the platform's data folder.
  static constexpr const char* kFileName = "savegame.json";

  static void Describe(engine::TypeBuilder<SaveGameManager>& type);

  /// The manager of the current world, or null without a word when it has none (for code that
  /// plays on without a save game, such as the sounds with their default settings).
  static SaveGameManager* Find();

  /// The number of the level to play, from 1.
  int Level() const { return saveData.level; }

  /// Reports the start of the current level to the analytics service.
  void OnLevelStarted();
  /// Reports the current level as completed, moves on to the next level number and saves.
  void OnLevelDone();
  /// Reports the current level as failed.
  void OnLevelFailed();

  /// The player's settings, as loaded from the file or last set.
  const PlayerSettings& Settings() const { return settings; }
  /// Takes the player's new settings and tells the game (PlayerSettingsEvent) when they changed;
  /// like the level, they reach the file at the next save point.
  void SetSettings(const PlayerSettings& newSettings);

  /// The coins the player has earned (0 on a fresh install).
  int Coins() const { return coins; }
  /// Adds earned coins (a negative amount spends them); the total stays between 0 and the
  /// largest int. Like the level, it reaches the file at the next save point.
  void AddCoins(int amount);

  /// The analytics service the reports go to (a do-nothing one unless replaced).
  Tovik::Base::TovikAnalytics& Analytics();
  /// Replaces the analytics service (a build with a back end, or a test); null restores the
  /// do-nothing one.
  void SetAnalytics(std::unique_ptr<Tovik::Base::TovikAnalytics> service);

  /// The key under which the record is stored in the file.
  const std::string saveData100Tag = "SaveData100";
  /// The key under which the player's settings are stored in the file.
  const std::string settingsTag = "PlayerSettings";
  /// The key under which the player's coins are stored in the file.
  const std::string coinsTag = "Coins";

 protected:
  void OnAwake() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  template <class T>
  T Load(std::string_view tag, const T& defaultValue) {
    return file ? file->Load<T>(tag, defaultValue) : defaultValue;
  }
  template <class T>
  void Save(std::string_view tag, const T& value) {
    if (file) file->Save<T>(tag, value);
  }
  /// Stores the record and writes the file; a manager that never opened the file writes nothing.
  void SaveAndSync();

  SaveData100 saveData;     // the record in memory
  PlayerSettings settings;  // the player's settings in memory
  int coins = 0;            // the player's coins in memory
  // Owned by the instance that opened it (not shared between instances): a duplicate manager,
  // which destroys itself without waking, never opened a file and so can never write its unloaded
  // default over the player's progress.
  std::optional<engine::SaveFile> file;
  std::unique_ptr<Tovik::Base::TovikAnalytics> analytics;

 private:
  // Bus handlers: the level moves on once per level played.
  void LevelStarted(LevelStartEvent& eventdata);
  void LevelCompleted(LevelDoneEvent& eventdata);

  bool levelDoneCounted_ = false;  // the level in play has moved the number on already
  std::vector<engine::Subscription> subscriptions_;
};
