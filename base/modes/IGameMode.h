// The interface of a game mode: the four steps a GameModeController drives a mode through.
//
// A mode is initialised once, when the controller registers it (Init), and from then on is
// entered when it becomes the current mode (OnEnter), exited when another mode takes over or at
// registration (OnExit), and reset when the current mode is asked for again (OnReset). The
// controller is the only caller. GameMode implements it for components; concrete modes derive
// from GameMode rather than from this interface. Main thread only.
#pragma once

namespace Tovik::Base {

class GameModeController;

class IGameMode {
 public:
  /// Called once by the controller that registers the mode, before its first OnExit.
  virtual void Init(GameModeController& controller) = 0;
  /// Called when the mode becomes the current one.
  virtual void OnEnter() = 0;
  /// Called when the mode stops being current, and once at registration.
  virtual void OnExit() = 0;
  /// Called when the current mode is asked for again.
  virtual void OnReset() = 0;

 protected:
  ~IGameMode() = default;
};

}  // namespace Tovik::Base
