// Test types and a temporary assets folder for the asset-loading tests.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Template.h"
#include "engine/testing/TempFolder.h"

namespace assettest {
// Data may give a mode by name or by number: "DragNDrop" is read as 1, while a number with no
// enumerator, such as 7, is an error that lists the valid ones.
enum class Mode { Tap = 0, DragNDrop = 1 };
}

namespace assettest {

struct Tuning {
  M3D_RECORD(Tuning)
  static void Describe(engine::TypeBuilder<Tuning>& t) {
    t.Field("speed", &Tuning::speed);
    t.Field("mode", &Tuning::mode);
  }
  float speed = 1.0f;
  Mode mode = Mode::Tap;
};

class Kind : public engine::DataAsset {
  M3D_TYPE(Kind, engine::DataAsset)
 public:
  static void Describe(engine::TypeBuilder<Kind>& t) {
    t.Field("label", &Kind::label);
    t.Field("tuning", &Kind::tuning);
  }
  void OnLoad() override { ++loads; }
  std::string label;
  Tuning tuning;
  // Counts calls of OnLoad() and is left out of Describe(), so it is not a data field; a count of
  // 1 after two Load() calls shows that the asset was shared and not read again.
  int loads = 0;
};

class Holder : public engine::Component {
  M3D_TYPE(Holder, engine::Component)
 public:
  static void Describe(engine::TypeBuilder<Holder>& t) {
    // A value outside the range is clamped with a warning, not refused: a mass of 500 in a scene
    // arrives as 100.
    t.Field("mass", &Holder::mass).Range(0.0f, 100.0f);
    t.Field("count", &Holder::count);
    t.Field("title", &Holder::title);
    t.Field("offset", &Holder::offset);
    t.Field("colour", &Holder::colour);
    t.Field("weights", &Holder::weights);
    t.Field("target", &Holder::target);
    t.Field("partner", &Holder::partner);
    t.Field("kind", &Holder::kind);
    t.Field("spawn", &Holder::spawn);
    t.Field("onPoke", &Holder::onPoke);
    // Registered by name so that a listener in data can ask for it with "method": "Poked".
    t.Method("Poked", &Holder::Poked);
  }
  void Poked() { ++pokes; }

  float mass = 1.0f;
  int count = 0;
  std::string title;
  glm::vec3 offset{0.0f};
  glm::vec4 colour{1.0f};
  std::vector<float> weights;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Holder> partner;
  std::shared_ptr<Kind> kind;
  engine::TemplateRef<Holder> spawn;
  engine::BindableEvent<> onPoke;
  int pokes = 0;  // runtime state, not a field
};

/// A list of templates read as each is first used, as a game lists its levels.
class Roster : public engine::DataAsset {
  M3D_TYPE(Roster, engine::DataAsset)
 public:
  static void Describe(engine::TypeBuilder<Roster>& t) { t.Field("entries", &Roster::entries); }
  std::vector<engine::DeferredTemplateRef<Holder>> entries;
};

/// Goes with a Holder on its object, as a controller goes with the thing it drives.
class Rider : public engine::Component {
  M3D_TYPE(Rider, engine::Component)
 public:
  static void Describe(engine::TypeBuilder<Rider>& t) {
    // An object that lists only a Rider still gets a Holder, placed ahead of the Rider.
    t.Requires<Holder>();
    t.Field("seat", &Rider::seat);
  }
  int seat = 0;
};

// Call before loading: data gives a component's type by name, and an unregistered name is reported
// as unknown.
inline void RegisterTypes() {
  engine::TypeRegistry::Register<Rider>();
  engine::TypeRegistry::Register<Kind>();
  engine::TypeRegistry::Register<Holder>();
  engine::TypeRegistry::Register<Roster>();
}

using TempAssets = engine::TempFolder;

}  // namespace assettest

template <>
struct engine::EnumNames<assettest::Mode> {
  // The names stand in the order of the enumerators' values, so "DragNDrop" at index 1 means 1;
  // reordering one without the other would mislabel modes.
  static std::vector<std::string_view> Names() { return {"Tap", "DragNDrop"}; }
};
