// SimpleCameraShakeManager: camera shakes by name, as a scene-wide singleton.
//
// When it is created it takes the scene's main camera and collects the impulse sources on its own
// object and every descendant (inactive ones too), this object first and then its children depth
// first, keyed by their scene-object names; that map never changes afterwards. Shake(key) fires the
// named source at the camera's current position, pushing along the camera's current down direction,
// so virtual cameras with an impulse listener move as the source's settings say. When that camera
// is gone (or there was none), Shake takes the main camera of the moment in its place. An unknown key does
// nothing, silently. Two sources with one name are an error that ends the collecting at the second:
// the sources before it stay registered, those after it are not. Main thread only.
#pragma once

#include <map>
#include <string>

#include "base/singletons/Singleton.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/vcam/ImpulseSource.h"

namespace Tovik::Base {

class SimpleCameraShakeManager : public Singleton<SimpleCameraShakeManager> {
  M3D_TYPE(SimpleCameraShakeManager, Singleton<SimpleCameraShakeManager>)

 public:
  /// Fires the impulse source registered under `key` at the camera; nothing for an unknown key.
  void Shake(std::string key);

  /// The camera taken at creation (null when there was no main camera or it is gone).
  engine::Camera* GetCamera() const { return camera_.Get(); }
  /// The registered sources by name.
  const std::map<std::string, engine::Ref<engine::ImpulseSource>>& Shakes() const { return shakes_; }

  static void Describe(engine::TypeBuilder<SimpleCameraShakeManager>& type);

 protected:
  void OnAwake() override;

 private:
  engine::Ref<engine::Camera> camera_;                                // the main camera, taken at creation
  std::map<std::string, engine::Ref<engine::ImpulseSource>> shakes_;  // by scene-object name
};

}  // namespace Tovik::Base
