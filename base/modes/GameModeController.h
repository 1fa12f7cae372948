// The game-mode controller: holds the modes of the scene, keyed by their class, switches between
// them and answers which one is current.
//
// The modes are set in data, in the field "gameModeList" (references to mode components, under
// the heading "Scene Objects"). When the controller is created it registers them in list order:
// each goes into the map under its own run-time class, is given this controller (Init) and is
// exited, so every mode starts disabled with its object inactive and no mode is current. Two modes
// of one class cannot both be registered: registration stops at the second (logged as an error),
// which leaves it and every later mode unregistered, neither initialised nor exited. An empty or
// dangling entry is skipped with an error.
//
// GoTo<T>() enters the mode of exactly class T; the new mode is entered before the old one is
// exited, so the new mode's set-up happens while the old one is still active. Asking for the
// current mode again resets it instead. GoTo of a class with no mode is ignored without a word.
// GetGameMode<T>() is the one lookup that raises its failure to the caller: it throws
// std::out_of_range naming the class when no mode of class T is registered. Main thread only.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/modes/GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace Tovik::Base {

class GameModeController : public engine::Component {
  M3D_TYPE(GameModeController, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<GameModeController>& type);

  /// Switches to the registered mode of exactly class T; ignored when there is none.
  template <class T>
  void GoTo() {
    static_assert(std::is_base_of_v<GameMode, T>, "GoTo<T>() takes a game mode class");
    GoTo(std::type_index(typeid(T)));
  }

  /// The registered mode of exactly class T. Throws std::out_of_range when there is none (or it
  /// has been destroyed); this failure is meant for the caller.
  template <class T>
  T& GetGameMode() const {
    static_assert(std::is_base_of_v<GameMode, T>, "GetGameMode<T>() takes a game mode class");
    GameMode* mode = Find(std::type_index(typeid(T)));
    if (!mode) {
      throw std::out_of_range("GameModeController::GetGameMode(): no game mode of class " + ClassName<T>() +
                              " is registered");
    }
    return static_cast<T&>(*mode);
  }

  /// When the current mode is of class T or derived from it, puts it in `mode` and returns true;
  /// otherwise (also when no mode is current) puts null in `mode` and returns false.
  template <class T>
  bool TryGetCurrentGameMode(T*& mode) const {
    mode = dynamic_cast<T*>(currentGameMode_.Get());
    return mode != nullptr;
  }

  /// The mode last entered, or null before the first GoTo.
  GameMode* CurrentGameMode() const { return currentGameMode_.Get(); }

  /// The modes of the scene, in registration order (set in data).
  std::vector<engine::Ref<GameMode>> gameModeList;

 protected:
  /// Registers the modes of gameModeList.
  void OnCreate() override;

 private:
  void GoTo(std::type_index type);
  /// The live mode registered under exactly this class, or null.
  GameMode* Find(std::type_index type) const;

  template <class T>
  static std::string ClassName() {
    if constexpr (requires { T::kTypeName; }) {
      return T::kTypeName;
    } else {
      return typeid(T).name();
    }
  }

  std::unordered_map<std::type_index, engine::Ref<GameMode>> gameModes_;
  engine::Ref<GameMode> currentGameMode_;
};

}  // namespace Tovik::Base
