// Game modes and a button for the game-mode tests. Every mode writes its steps and its component
// hooks into one journal ("ModeA.OnEnter", "ModeA.OnEnable"), so a test reads the order of calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/modes/GameMode.h"
#include "base/modes/GameModeController.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace modetest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class RecordingMode : public Tovik::Base::GameMode {
  M3D_TYPE(RecordingMode, Tovik::Base::GameMode)

 public:
  // The journal entry is written before the base step, so the hooks that step causes follow it.
  void Init(Tovik::Base::GameModeController& c) override {
    Note("Init");
    GameMode::Init(c);
  }
  void OnEnter() override {
    Note("OnEnter");
    GameMode::OnEnter();
    if (duringEnter) duringEnter();
  }
  void OnExit() override {
    Note("OnExit");
    GameMode::OnExit();
  }
  void OnReset() override {
    Note("OnReset");
    GameMode::OnReset();
  }

  using GameMode::AddAutoEventListener;
  using GameMode::AddUniqueAutoEventListener;
  Tovik::Base::GameModeController* Controller() const { return controller.Get(); }

  void Pressed() { Note("Pressed"); }
  void Held() { Note("Held"); }

  /// Runs at the end of OnEnter, to look at the world while the mode enters.
  std::function<void()> duringEnter;

 protected:
  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }

 private:
  void Note(const std::string& step) { Journal().push_back(Type().name + "." + step); }
};

class ModeA : public RecordingMode {
  M3D_TYPE(ModeA, RecordingMode)
};

class ModeB : public RecordingMode {
  M3D_TYPE(ModeB, RecordingMode)
};

/// A mode derived from another mode: registered under its own class, not under ModeA.
class ModeC : public ModeA {
  M3D_TYPE(ModeC, ModeA)
};

/// A mode with the base class's OnReset.
class PlainMode : public Tovik::Base::GameMode {
  M3D_TYPE(PlainMode, Tovik::Base::GameMode)
};

class TestButton : public engine::Component {
  M3D_TYPE(TestButton, engine::Component)

 public:
  engine::BindableEvent<> onPress;
  engine::BindableEvent<> onHold;
};

/// A newly made callback to the mode's Pressed or Held method.
inline engine::Delegate<> PressOf(RecordingMode* mode) {
  return engine::Delegate<>(mode, &RecordingMode::Pressed);
}
inline engine::Delegate<> HoldOf(RecordingMode* mode) {
  return engine::Delegate<>(mode, &RecordingMode::Held);
}

/// Switched on: component enabled and object active.
inline bool IsOn(const Tovik::Base::GameMode& mode) { return mode.Enabled() && mode.Owner().ActiveSelf(); }
/// Switched off: component disabled and object inactive.
inline bool IsOff(const Tovik::Base::GameMode& mode) { return !mode.Enabled() && !mode.Owner().ActiveSelf(); }

inline void RegisterTestModeTypes() {
  engine::TypeRegistry::Register<ModeA>();
  engine::TypeRegistry::Register<ModeB>();
  engine::TypeRegistry::Register<ModeC>();
}

}  // namespace modetest
