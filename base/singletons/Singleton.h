// Singleton<T>: a scene-wide service component that everything reaches as T::Instance().
//
// When a Singleton<T> component is created it registers itself if no live instance is registered
// (and marks its scene object to survive scene loads), then calls OnAwake() on the registered one;
// a second instance destroys its own scene object instead, silently, and never gets OnAwake().
// Instance() returns the registered instance; with none registered it searches the active
// instances in the loaded scenes, logs "Can't find any instance of singleton" followed by the
// class's name and the scenes searched when there is none (and returns null) and, when there are several, logs "There are more than one instances of
// singleton: " and one "Instance {0}  SceneNode name: {1}" line for each, then registers the
// first. Derived classes do their set-up in OnAwake() and call the base version first.
// LazySingleton<T> differs only in its lookup: it never fails, making an object named after T
// when there is no instance. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tovik::Base {

namespace detail {
/// Logs the lookup failures of a singleton search; returns the instance to register, or null.
/// Where a lookup of scene objects searched: " in the loaded scenes (Main, Loading)", which tells
/// the developer which scene file lacks the object.
inline std::string SearchedScenes(const engine::World* world) {
  std::string scenes;
  if (world) {
    for (const engine::Scene* scene : world->Scenes()) scenes += (scenes.empty() ? "" : ", ") + scene->Name();
  }
  return " in the loaded scenes (" + (scenes.empty() ? std::string("none") : scenes) + ")";
}

/// `searched` says where the search looked; it follows the class's name in the error.
template <class T>
T* PickSingleton(const std::vector<T*>& found, const std::string& searched) {
  if (found.empty()) {
    engine::Log::Error(std::string("Can't find any instance of singleton ") + T::kTypeName + searched);
    return nullptr;
  }
  if (found.size() > 1) {
    engine::Log::Error("There are more than one instances of singleton: ");
    for (std::size_t i = 0; i < found.size(); ++i) {
      std::string name;
      if constexpr (std::is_base_of_v<engine::Component, T>) {
        name = found[i]->Owner().Name();
      } else {
        name = found[i]->AssetPath();  // an asset's name is its path
      }
      engine::Log::Error("Instance " + std::to_string(i + 1) + "  SceneNode name: " + name);
    }
  }
  return found.front();
}

/// The creation step that both singleton kinds share: registers `self` when no live instance is
/// registered (marking its object to survive scene loads); true when `self` is the registered one,
/// otherwise its whole object is destroyed, silently.
template <class T>
bool ClaimSingleton(T& self, engine::Ref<T>& instance) {
  if (!instance.Get()) {
    instance = engine::Ref<T>(&self);
    if (engine::World* world = self.Owner().GetWorld()) world->MarkSurvivesSceneLoads(self.Owner());
  }
  if (instance.Get() == &self) return true;
  self.Owner().Destroy();
  return false;
}
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
  M3D_TYPE(Singleton, engine::Component)

 public:
  /// The registered instance, looked up first if none is registered; may be null.
  static T* Instance() {
    if (T* registered = instance_.Get()) return registered;
    engine::World* world = engine::World::Current();
    if (!world) {
      engine::Log::Error(std::string("Can't find any instance of singleton ") + T::kTypeName + " (no world)");
      return nullptr;
    }
    T* first =
        detail::PickSingleton(world->FindComponents<T>(engine::FindMode::ActiveOnly), detail::SearchedScenes(world));
    if (first) Register(first);
    return first;
  }

 protected:
  /// Set-up of the registered instance, once, when its component is created.
  virtual void OnAwake() {}

  void OnCreate() final {
    if (detail::ClaimSingleton(static_cast<T&>(*this), instance_)) OnAwake();
  }

  static void Register(T* instance) {
    instance_ = engine::Ref<T>(instance);
    if (engine::World* world = instance->Owner().GetWorld()) world->MarkSurvivesSceneLoads(instance->Owner());
  }

  static inline engine::Ref<T> instance_;
};

template <class T>
class LazySingleton : public engine::Component {
  M3D_TYPE(LazySingleton, engine::Component)

 public:
  /// The registered instance; found, or made on a new object named after T. Never null while a
  /// world exists.
  static T* Instance() {
    if (T* registered = instance_.Get()) return registered;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    std::vector<T*> found = world->FindComponents<T>(engine::FindMode::ActiveOnly);
    if (!found.empty()) {
      instance_ = engine::Ref<T>(found.front());
      return found.front();
    }
    engine::SceneObject* object = world->CreateObject(engine::TypeOf<T>().name);
    T* made = object->AddComponent<T>();  // its creation step registers it
    instance_ = engine::Ref<T>(made);
    world->MarkSurvivesSceneLoads(*object);
    return made;
  }

 protected:
  virtual void OnAwake() {}

  void OnCreate() final {
    if (detail::ClaimSingleton(static_cast<T&>(*this), instance_)) OnAwake();
  }

  static inline engine::Ref<T> instance_;
};

}  // namespace Tovik::Base
