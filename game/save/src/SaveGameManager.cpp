#include "game/save/SaveGameManager.h"

#include "base/services/TovikAnalyticsDummy.h"

void SaveGameManager::Describe(engine::TypeBuilder<SaveGameManager>& type) {
  type.Method("OnLevelStarted", &SaveGameManager::OnLevelStarted);
  type.Method("OnLevelDone", &SaveGameManager::OnLevelDone);
  type.Method("OnLevelFailed", &SaveGameManager::OnLevelFailed);
}

void SaveGameManager::OnAwake() {
  Singleton<SaveGameManager>::OnAwake();
  file = engine::SaveFile::Open(kFileName);
  saveData = Load(saveData100Tag, SaveData100{});
  analytics = std::make_unique<Tovik::Base::TovikAnalyticsDummy>();
}

void SaveGameManager::OnLevelStarted() { Analytics().OnLevelStarted(saveData.level); }

void SaveGameManager::OnLevelDone() {
  Analytics().OnLevelCompleted(saveData.level);
  ++saveData.level;
}

void SaveGameManager::OnLevelFailed() { Analytics().OnLevelFailed(saveData.level); }

Tovik::Base::TovikAnalytics& SaveGameManager::Analytics() {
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
  // The file reports its own failures; the game plays on either way.
  file->Sync();
}
