/*
 * Turns the board's numbers into child transforms and answers geometric questions from the same
 * numbers. Layout runs once, from OnCreate, and works in the board's local space, while the
 * queries read `size` and `wallHeight` at each call. Changing those fields later therefore changes
 * the answers but does not move the floor or walls.
 */
#include "game/board/Board.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void Board::Describe(engine::TypeBuilder<Board>& type) {
  type.Field("size", &Board::size);
  type.Field("wallHeight", &Board::wallHeight).Range(0.0f, 100.0f);
  type.Field("wallThickness", &Board::wallThickness).Range(0.01f, 100.0f);
  type.Field("floorThickness", &Board::floorThickness).Range(0.01f, 100.0f);
  type.Field("floor", &Board::floor);
  type.Field("walls", &Board::walls);
}

void Board::OnCreate() { Layout(); }

void Board::Layout() {
  const glm::vec2 half = size * 0.5f;
  const float t = wallThickness;
  // Walls reach from the floor's underside to their top; the near and far walls span the corners.
  const float wallBottom = -floorThickness;
  const float wallSpan = wallHeight - wallBottom;
  // With a wall height of 0.9 and a floor thickness of 0.5 the span is 1.4 and the middle 0.2, so
  // a wall runs from -0.5 to 0.9.
  const float wallMid = 0.5f * (wallHeight + wallBottom);
  if (engine::SceneObject* f = floor.Get()) {
    // Half a thickness down puts the box's top face at local y = 0, the level the queries take as
    // the floor.
    f->GetTransform().SetLocalPosition({0.0f, -0.5f * floorThickness, 0.0f});
    f->GetTransform().SetLocalScale({size.x + 2.0f * t, floorThickness, size.y + 2.0f * t});
  }
  // The order must match `walls`. For size.x = 7 and t = 0.4 the left wall's centre is at -3.7,
  // which leaves its inner face at -3.5.
  const glm::vec3 places[4] = {{-half.x - 0.5f * t, wallMid, 0.0f},
                               {half.x + 0.5f * t, wallMid, 0.0f},
                               {0.0f, wallMid, -half.y - 0.5f * t},
                               {0.0f, wallMid, half.y + 0.5f * t}};
  const glm::vec3 scales[4] = {{t, wallSpan, size.y + 2.0f * t},
                               {t, wallSpan, size.y + 2.0f * t},
                               {size.x + 2.0f * t, wallSpan, t},
                               {size.x + 2.0f * t, wallSpan, t}};
  // Unset entries are skipped, and those after the fourth keep their own transforms.
  for (std::size_t i = 0; i < walls.size() && i < 4; ++i) {
    if (engine::SceneObject* wall = walls[i].Get()) {
      wall->GetTransform().SetLocalPosition(places[i]);
      wall->GetTransform().SetLocalScale(scales[i]);
    }
  }
}

glm::vec3 Board::FloorCentre() const { return GetTransform().Position(); }

std::array<glm::vec3, 8> Board::Corners() const {
  const engine::Transform& t = GetTransform();
  const glm::vec2 half = size * 0.5f;
  std::array<glm::vec3, 8> corners{};
  std::size_t n = 0;
  for (float y : {0.0f, wallHeight}) {
    for (float z : {-half.y, half.y}) {
      for (float x : {-half.x, half.x}) corners[n++] = t.TransformPoint({x, y, z});
    }
  }
  return corners;
}

bool Board::Contains(glm::vec3 world, float margin) const {
  // The scale of the board's object widens the area in world metres; the margin is world metres.
  const engine::Transform& t = GetTransform();
  const glm::vec3 scale = t.LossyScale();
  const glm::vec3 local = t.InverseTransformPoint(world);
  const glm::vec2 half = size * 0.5f;
  // Both sides are in world metres: a half width of 3.5 at scale 2 with margin 0.6 allows 7.6.
  // Height has no upper bound, so an item thrown high above the board is still inside.
  return std::abs(local.x) * scale.x <= half.x * scale.x + margin &&
         std::abs(local.z) * scale.z <= half.y * scale.z + margin && local.y * scale.y >= -margin;
}

glm::vec3 Board::PointAbove(glm::vec2 uv, float height) const {
  const glm::vec2 local = (uv - glm::vec2(0.5f)) * size;
  const glm::vec3 floor = GetTransform().TransformPoint({local.x, 0.0f, local.y});
  // Height is added after the transform, so the board's scale does not stretch it.
  return floor + glm::vec3(0.0f, height, 0.0f);
}

Board* Board::Find(const engine::World& world) {
  const std::vector<Board*> boards = world.FindComponents<Board>();
  return boards.empty() ? nullptr : boards.front();
}
