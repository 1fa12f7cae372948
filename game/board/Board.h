// Board: the tray the level's items lie in, a floor with walls around a rectangular inner area.
//
// The board's object stands at the middle of the floor's top face; the inner area reaches
// size.x / 2 metres to either side along the object's x axis and size.y / 2 along its z axis, and
// the walls' tops are wallHeight above the floor. The floor and the four walls are child objects
// (unit boxes before scaling: the floor with a floor collider, the walls with box colliders); when
// the board is created it places and scales them to these numbers, so a level that sets another
// size gets a tray of that size. The camera framing (BoardCamera) and the play volume (PlayVolume)
// read the numbers from here.
// The board lies flat: its object may move and scale, but its up axis is the world's.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class World;
}

class Board : public engine::Component {
  M3D_TYPE(Board, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Board>& type);

  glm::vec2 size{7.0f, 10.0f};                          // inner width (x) and depth (z), metres
  float wallHeight = 0.9f;                              // metres from the floor's top to the walls' top
  float wallThickness = 0.4f;                           // metres
  float floorThickness = 0.5f;                          // metres
  engine::Ref<engine::SceneObject> floor;               // set in data: laid out below the inner area
  std::vector<engine::Ref<engine::SceneObject>> walls;  // set in data: left, right, near, far

  /// The world point at the middle of the floor's top face.
  glm::vec3 FloorCentre() const;
  /// The eight corners of the inner box, floor to wall top, in world space.
  std::array<glm::vec3, 8> Corners() const;
  /// True when a world point lies over the inner area (widened by `margin` metres on every side)
  /// and no lower than `margin` below the floor.
  bool Contains(glm::vec3 world, float margin) const;
  /// The world point over the inner area at fractions (u, v) of its width and depth (0..1 each,
  /// from the -x, -z corner) and `height` metres above the floor.
  glm::vec3 PointAbove(glm::vec2 uv, float height) const;

  /// The first active board of a world, or null.
  static Board* Find(const engine::World& world);

 protected:
  void OnCreate() override;

 private:
  /// Places and scales the floor and the walls to the board's numbers.
  void Layout();
};
