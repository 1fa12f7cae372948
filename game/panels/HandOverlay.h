// HandOverlay: an overlay that draws an animated hand at the pointer, pressed while it is held.
//
// Before its first frame the overlay takes the UI manager's camera and canvas, once (a later
// change of the UI camera is not followed). Every frame while it is active it puts the hand's
// transform on the point of the canvas plane under the pointer (the first touch on a touch screen):
// the screen point at the canvas's plane distance, read each frame, through the UI camera; without
// a UI camera (an overlay canvas) the canvas's world units are pixels and the point is (x, y, 0).
// It sets the hand animator's bool "Pressed" to whether the pointer is held now: the left mouse
// button, or a finger down (a finger lifted in this frame no longer counts). Hidden, the hand stays
// where it was last put. Nothing shows the overlay by itself. Main thread only.
#pragma once

#include "base/ui/BasePanel.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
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

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
