/*
 * Fills a name-to-source map in OnAwake and answers Shake by lookup in it, so a key is found only
 * after OnAwake has run. Sources and camera are held through engine::Ref, and Shake checks each
 * for null before using it.
 */
#include "base/cameras/SimpleCameraShakeManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Tovik::Base {

void SimpleCameraShakeManager::Describe(engine::TypeBuilder<SimpleCameraShakeManager>& type) {
  type.Method("Shake", &SimpleCameraShakeManager::Shake);
}

void SimpleCameraShakeManager::OnAwake() {
  Singleton<SimpleCameraShakeManager>::OnAwake();
  camera_ = engine::Ref<engine::Camera>(engine::Camera::Main());
  shakes_.clear();
  for (engine::ImpulseSource* source : Owner().GetComponentsInChildren<engine::ImpulseSource>(true)) {
    const std::string& name = source->Owner().Name();
    // Tested before inserting because emplace would silently keep the first entry; returning early
    // leaves the entries collected so far usable.
    if (shakes_.contains(name)) {
      engine::Log::Error("SimpleCameraShakeManager::OnAwake(): a second impulse source is named \"" + name +
                         "\"; it and the sources after it are not registered");
      return;
    }
    shakes_.emplace(name, engine::Ref<engine::ImpulseSource>(source));
  }
}

void SimpleCameraShakeManager::Shake(std::string key) {
  auto found = shakes_.find(key);
  if (found == shakes_.end()) return;
  engine::ImpulseSource* source = found->second.Get();
  if (!source) {
    engine::Log::Warning("SimpleCameraShakeManager::Shake(): the impulse source \"" + key + "\" is gone");
    return;
  }
  // A scene whose camera comes later (a game whose levels bring their own) shakes the main camera
  // of the moment once the one taken at creation is gone.
  if (!camera_) camera_ = engine::Ref<engine::Camera>(engine::Camera::Main());
  // Still null when there is no main camera at this moment; the next call tries again.
  engine::Camera* shown = camera_.Get();
  if (!shown) {
    engine::Log::Warning("SimpleCameraShakeManager::Shake(): no camera to shake");
    return;
  }
  const engine::Transform& t = shown->GetTransform();
  source->GenerateImpulseAt(t.Position(), -t.Up());
}

}  // namespace Tovik::Base
