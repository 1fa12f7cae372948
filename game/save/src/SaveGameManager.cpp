/*
 * Keeps the level progress, settings and coins of a run in memory and moves them to and from the
 * save file. OnAwake opens the file and fills the fields, bus events and setters change them, and
 * SaveAndSync writes all three records when a level is done, the app pauses or it quits.
 * LevelStarted and LevelCompleted share levelDoneCounted_, so repeated done events within one
 * level advance the progress once.
 */
#include "game/save/SaveGameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/bus/CentralBus.h"
#include "base/services/TovikAnalyticsDummy.h"
#include "game/events/GameEvents.h"

void SaveGameManager::Describe(engine::TypeBuilder<SaveGameManager>& type) {
  type.Method("OnLevelStarted", &SaveGameManager::OnLevelStarted);
  type.Method("OnLevelDone", &SaveGameManager::OnLevelDone);
  type.Method("OnLevelFailed", &SaveGameManager::OnLevelFailed);
}

// Looks for the component first and asks Instance() only when the current world holds one.
SaveGameManager* SaveGameManager::Find() {
  const engine::World* world = engine::World::Current();
  if (!world || world->FindComponents<SaveGameManager>().empty()) return nullptr;
  return Instance();
}

void SaveGameManager::OnAwake() {
  Singleton<SaveGameManager>::OnAwake();
  file = engine::SaveFile::Open(kFileName);
  saveData = Load(saveData100Tag, SaveData100{});
  settings = Load(settingsTag, PlayerSettings{});
  // A stored -5 loads as 0, so coins starts within the range AddCoins keeps.
  coins = std::max(Load(coinsTag, 0), 0);
  analytics = std::make_unique<Tovik::Base::TovikAnalyticsDummy>();
  subscriptions_.push_back(
      Tovik::Base::CentralBus::Subscribe<LevelStartEvent>({this, &SaveGameManager::LevelStarted}, 0));
  subscriptions_.push_back(
      Tovik::Base::CentralBus::Subscribe<LevelDoneEvent>({this, &SaveGameManager::LevelCompleted}, 0));
}

void SaveGameManager::LevelStarted(LevelStartEvent&) { levelDoneCounted_ = false; }

void SaveGameManager::LevelCompleted(LevelDoneEvent&) {
  // This guards the bus event only; a direct call to OnLevelDone, as LevelSheet::NextLevel makes,
  // counts each time.
  if (levelDoneCounted_) return;
  levelDoneCounted_ = true;
  OnLevelDone();
}

void SaveGameManager::OnLevelStarted() { Analytics().OnLevelStarted(saveData.level); }

void SaveGameManager::OnLevelDone() {
  // Reported before the increment: finishing level 7 logs 7 and saves 8.
  Analytics().OnLevelCompleted(saveData.level);
  // The last level number there is stays the level to play.
  if (saveData.level < INT32_MAX) ++saveData.level;
  // A finished level is progress worth a write: a game killed before the next pause keeps it.
  SaveAndSync();
}

void SaveGameManager::OnLevelFailed() { Analytics().OnLevelFailed(saveData.level); }

void SaveGameManager::SetSettings(const PlayerSettings& newSettings) {
  if (newSettings == settings) return;
  // Stored before the event goes out, so a handler that reads the settings finds the new ones. The
  // file gets them at the next SaveAndSync.
  settings = newSettings;
  Tovik::Base::CentralBus::Raise(PlayerSettingsEvent{});
}

void SaveGameManager::AddCoins(int amount) {
  // Summed in 64 bits, so a gain past the int maximum stops there instead of overflowing, and 10
  // coins with an amount of -25 end at 0.
  const std::int64_t total = static_cast<std::int64_t>(coins) + amount;
  coins = static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
}

Tovik::Base::TovikAnalytics& SaveGameManager::Analytics() {
  // Made on demand, so the reference is valid before OnAwake and after SetAnalytics(nullptr).
  if (!analytics) analytics = std::make_unique<Tovik::Base::TovikAnalyticsDummy>();
  return *analytics;
}

void SaveGameManager::SetAnalytics(std::unique_ptr<Tovik::Base::TovikAnalytics> service) {
  analytics = std::move(service);
}

void SaveGameManager::OnAppPause(bool paused) {
  if (paused) SaveAndSync();
}

void SaveGameManager::OnAppQuit() { SaveAndSync(); }

void SaveGameManager::SaveAndSync() {
  if (!file) return;
  Save(saveData100Tag, saveData);
  Save(settingsTag, settings);
  Save(coinsTag, coins);
  // The file reports its own failures; the game plays on either way.
  file->Sync();
}
