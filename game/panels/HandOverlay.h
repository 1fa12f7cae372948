// HandOverlay: an overlay that draws an animated hand at the pointer, pressed while it is held.
//
// Before its first frame the overlay takes the UI manager's camera and canvas, once (a later
// change of the UI camera is not followed). Every frame while it is active it puts the hand's
// transform on the point of the canvas plane under the pointer (the first touch on a touch screen):
// the screen point at the canvas's plane distance, read each frame, through the UI camera; without
// a UI camera (an overlay canvas) the canvas's world units are pixels and the point is (x, y, 0).
// It sets the hand animator's bool "Pressed" to whether the pointer is held now: the left mouse
// button, or a finger down (a finger lifted in this frame no longer counts). Hidden, the hand stays
// where it was last put. Nothing shows the overlay by itself.
//
// Guided (ShowMove), the hand shows a move instead of following the pointer: over and over, in
// kMoveSeconds, it presses on the first object's place on the screen, goes to the second one's and
// presses there (a tap, then a tap), or, for a drag, presses on the first and holds the press all
// the way to the second. The places are read each frame through the main camera, so the hand
// keeps to objects that move. StopMove gives the hand back to the pointer. Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "base/ui/BasePanel.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

class HandOverlay : public Tovik::Base::BasePanel {
  M3D_TYPE(HandOverlay, Tovik::Base::BasePanel)

 public:
  static void Describe(engine::TypeBuilder<HandOverlay>& type);

  /// The animator parameter that switches the hand to its pressed pose.
  static constexpr const char* kPressedParameter = "Pressed";

  engine::Ref<engine::Animator> hand;    // the hand graphic's animator, set in the template
  engine::Ref<engine::Camera> uiCam;     // runtime: taken from the UI manager before the first frame
  engine::Ref<engine::Canvas> uiCanvas;  // runtime: taken from the UI manager before the first frame

  /// Seconds of one shown move, from the first press to the start of the next.
  static constexpr float kMoveSeconds = 2.4f;

  /// Shows the move from `from` to `to` (objects in the world), as taps or as a drag.
  void ShowMove(engine::SceneObject& from, engine::SceneObject& to, bool drag);
  /// Gives the hand back to the pointer.
  void StopMove();
  /// A move is being shown.
  bool ShowsMove() const { return static_cast<bool>(moveFrom_); }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  /// Where the hand goes and whether it presses, this frame.
  void PlaceHand(glm::vec2 screen, bool pressed);

  engine::Ref<engine::SceneObject> moveFrom_;
  engine::Ref<engine::SceneObject> moveTo_;
  bool moveDrags_ = false;
  float moveTime_ = 0.0f;
};
