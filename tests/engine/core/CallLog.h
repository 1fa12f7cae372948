// Test helpers of the engine core: a component that writes every callback it receives into one
// shared log, so that a test can compare the whole order of a frame against the order it expects.
//
// A line reads "<tag>.<Hook>", where the tag is the component's `tag` field or, when that is empty,
// its object's name. Tests write their own markers ("frame 2") between frames. Hooks whose names are
// listed in CallLog::muted are not recorded, so that a test can leave out what it does not look at.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace coretest {

struct CallLog {
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static std::vector<std::string>& Muted() {
    static std::vector<std::string> muted;
    return muted;
  }
  static void Clear() {
    Lines().clear();
    Muted().clear();
  }
  static void Add(std::string line) { Lines().push_back(std::move(line)); }
  /// Takes the lines written so far, leaving the log empty (the muted hooks stay muted).
  static std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(Lines());
    return taken;
  }
};

/// Records its callbacks; optional actions run inside some of them (they are not declared fields,
/// so a copy made by instantiation has none).
class Recorder : public engine::Component {
  M3D_TYPE(Recorder, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Recorder>& type) { type.Field("tag", &Recorder::tag); }

  std::string tag;
  std::function<void(Recorder&)> onCreate, onStart, onUpdate, onLateUpdate, onDestroy;

  std::string Label() const { return tag.empty() ? Owner().Name() : tag; }

 protected:
  void OnCreate() override { Record("OnCreate", onCreate); }
  void OnEnable() override { Record("OnEnable", {}); }
  void OnStart() override { Record("OnStart", onStart); }
  void OnPhysicsStep() override { Record("OnPhysicsStep", {}); }
  void OnUpdate() override { Record("OnUpdate", onUpdate); }
  void OnLateUpdate() override { Record("OnLateUpdate", onLateUpdate); }
  void OnDisable() override { Record("OnDisable", {}); }
  void OnDestroy() override { Record("OnDestroy", onDestroy); }

 private:
  void Record(std::string_view hook, const std::function<void(Recorder&)>& action) {
    const auto& muted = CallLog::Muted();
    if (std::find(muted.begin(), muted.end(), hook) == muted.end()) {
      CallLog::Add(Label() + "." + std::string(hook));
    }
    if (action) action(*this);
  }
};

/// A detached object (in no scene yet) with one Recorder, for building hierarchies before they
/// enter the world.
inline std::unique_ptr<engine::SceneObject> MakeRecorded(std::string name) {
  auto object = std::make_unique<engine::SceneObject>(std::move(name));
  object->AddComponent<Recorder>();
  return object;
}

}  // namespace coretest
