// BoardCamera: places the camera on its object so that the whole board fills the screen below the
// in-game panel's top band.
//
// The camera looks down at the board at a pitch between pitchRange's two angles (degrees below the
// horizon), keeping the heading its object was given. For each pitch it stands as close to the
// board as it can while every corner of the board's inner box (floor to wall top) stays inside the
// free part of the picture, with the board's picture centred in that part; of those it takes the
// pitch whose picture of the board covers the most of the free part (the lowest such pitch, for the
// most depth), so a tall phone looks down more steeply and a tablet more from the side. The free
// part is the picture less `hudHeight` canvas units at the top (the top band, in the units of the
// first screen-overlay canvas of the world, scaled as that canvas scales; no canvas: no band) and
// less `margin` (a fraction of the picture's width and height) on every side. The framing is
// computed from the camera's picture size and field of view before the first frame and again
// whenever the picture size or the band's height in pixels changes (a resize, a turned phone), so
// every screen shape gets its own framing: portrait 9:16 to 9:21 is limited by the width, a 3:4
// tablet by the height. The first framing is made as soon as the camera is enabled, when the level
// is set up, so that whatever takes the level camera's view then (the game scene's play camera,
// which a camera brain then shows) takes the framed one; a virtual camera that still stands at the
// framed view when the framing changes is moved with it. Main thread only.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine
class Board;

class BoardCamera : public engine::Component {
  M3D_TYPE(BoardCamera, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<BoardCamera>& type);

  engine::Ref<Board> board;            // set in data; the first board of the world when not set
  float hudHeight = 300.0f;            // canvas units at the top of the screen that the top band covers
  float margin = 0.02f;                // of the picture's width and height, kept free on every side
  glm::vec2 pitchRange{50.0f, 72.0f};  // degrees below the horizon, lowest and steepest

  /// Places the camera for its current picture size now.
  void Frame();
  /// The free part of the picture the board is framed into, in pixels (x0, y0, x1, y1; bottom-left
  /// origin), as of the last framing.
  glm::vec4 FreeRect() const { return freeRect_; }

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  float HudPixels();
  Board* FindBoard();

  /// Moves the virtual cameras that stood at the old framed view to the new one.
  void MoveFollowers(glm::vec3 oldPosition, glm::quat oldRotation, float fieldOfView) const;

  glm::ivec2 framedSize_{0, 0};
  bool framed_ = false;
  float framedHud_ = -1.0f;
  glm::vec4 freeRect_{0.0f};
  float heading_ = 0.0f;  // degrees about the vertical axis, as given to the object
  bool headingRead_ = false;
  engine::ComponentCache<engine::Canvas> canvases_;  // looked through every frame for the HUD's
};
