// CameraDirector: the game's camera work around play: a move into each level, a move to the
// finished item when the level is done, and shakes on merges and finished items.
//
// It sits in the game scene beside the camera system and the shake manager and talks to them only
// through the bus (CameraTransitionEvent, which the level mode carries out) and the shake manager's
// Shake(name). On LevelStartEvent it waits for the level's first frame, in which the level frames
// its own camera (the main camera) for the screen, then puts a camera brain on that camera if it
// has none (blending over `blendSeconds`), places `playCamera` at the camera's framed pose and
// `introCamera` at that pose moved by `introOffset` (in the play camera's own axes: x right, y up,
// z forward), and cuts to the intro camera and blends to the play camera, all before that frame is
// drawn. When the screen changes size it lets the level frame its camera again (the brain rests
// for that frame) and takes the new pose into the play camera.
// On LevelDoneEvent it blends to `finishCamera`, set in the scene to frame the display spot in the
// upper part of the screen above the game-done panel. On MergeEvent it shakes `mergeShake`, on
// ItemCompleteEvent `finishShake`. With the player's reduced motion (PlayerSettings) it shakes
// nothing and cuts instead of blending, straight to the play camera at a level's start.
// A camera left unset skips what needs it. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/eventbus/Subscription.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/events/GameEvents.h"

namespace engine {
class Camera;
class CameraBrain;
}  // namespace engine

class CameraDirector : public engine::Component {
  M3D_TYPE(CameraDirector, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<CameraDirector>& type);

  engine::Ref<engine::VirtualCamera> introCamera;   // where a level's move in starts
  engine::Ref<engine::VirtualCamera> playCamera;    // the level's own view
  engine::Ref<engine::VirtualCamera> finishCamera;  // frames the finished item
  glm::vec3 introOffset{0.0f, 3.0f, -4.0f};         // metres, in the play camera's axes
  float blendSeconds = 1.2f;                        // the brain's blend
  std::string mergeShake = "Merge";
  std::string finishShake = "Finished";

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void LevelStarted(LevelStartEvent& eventdata);
  engine::Routine EnterLevel();
  /// Takes the level camera's own pose into the play camera.
  void TakePlayView(const engine::Camera& camera);
  void LevelDone(LevelDoneEvent& eventdata);
  void ItemsMerged(MergeEvent& eventdata);
  void ItemCompleted(ItemCompleteEvent& eventdata);

  static bool ReducedMotion();
  static void Transition(const engine::VirtualCamera* camera, bool blend);
  static void Shake(const std::string& name);

  engine::Ref<engine::CameraBrain> brain_;  // on the level's camera
  glm::ivec2 screen_{0, 0};                 // the screen size the play camera was taken at
  bool reframing_ = false;                  // the brain rests while the level frames its camera
  std::vector<engine::Subscription> subscriptions_;  // held while enabled
};
