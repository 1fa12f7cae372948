/*
 * Finds the camera pose by nested numeric searches. Frame tries one pitch after another; for each
 * it bisects the distance, and for each distance the offset along the camera's up axis, with
 * Project measuring the board's picture at every step. OnLateUpdate compares the picture size and
 * band height with those of the last framing and calls Frame again when either differs.
 */
#include "game/board/BoardCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/board/Board.h"

namespace {

// The corners' extent in normalised picture coordinates (-1..1 each way) seen from `eye` along the
// camera's axes; false when a corner is not ahead of the eye.
struct Extent {
  // One horizontal value is enough because the eye is never shifted sideways from the board's
  // centre; vertically both ends are needed to centre the picture in the band.
  float xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
};

bool Project(const std::array<glm::vec3, 8>& corners, glm::vec3 eye, glm::vec3 right, glm::vec3 up,
             glm::vec3 forward, float tanHalfY, float aspect, Extent& out) {
  out = {0.0f, 1e9f, -1e9f};
  for (const glm::vec3& p : corners) {
    const glm::vec3 v = p - eye;
    const float z = glm::dot(v, forward);
    // This also keeps the divisions below away from zero and from negative depths, which would
    // mirror the point.
    if (z <= 0.01f) return false;
    const float x = glm::dot(v, right) / (z * tanHalfY * aspect);
    // The result is 1 at the picture's top edge: with a 60 degree field of view tanHalfY is about
    // 0.577, so a point 10 metres ahead and 5.77 up gives 1.
    const float y = glm::dot(v, up) / (z * tanHalfY);
    out.xMax = std::max(out.xMax, std::abs(x));
    out.yMin = std::min(out.yMin, y);
    out.yMax = std::max(out.yMax, y);
  }
  return true;
}

}  // namespace

void BoardCamera::Describe(engine::TypeBuilder<BoardCamera>& type) {
  type.Field("board", &BoardCamera::board);
  type.Field("hudHeight", &BoardCamera::hudHeight).Range(0.0f, 10000.0f);
  type.Field("margin", &BoardCamera::margin).Range(0.0f, 0.4f);
}

void BoardCamera::OnEnable() { Frame(); }

void BoardCamera::OnLateUpdate() {
  const engine::Camera* camera = Owner().GetComponent<engine::Camera>();
  if (!camera) return;
  // Exact comparison of the band height works because unchanged inputs give the same float again.
  // Until a board is first found, framedHud_ stays at -1 and Frame is tried again every frame.
  if (camera->PixelSize() != framedSize_ || HudPixels() != framedHud_) Frame();
}

Board* BoardCamera::FindBoard() {
  if (Board* set = board.Get()) return set;
  engine::World* world = Owner().GetWorld();
  return world ? Board::Find(*world) : nullptr;
}

float BoardCamera::HudPixels() {
  const engine::World* world = Owner().GetWorld();
  if (!world) return 0.0f;
  for (const engine::Canvas* canvas : canvases_.InWorld(*world)) {
    // A hudHeight of 300 on a canvas scaled by 0.5 covers 150 pixels.
    if (!canvas->IsCameraSpace()) return hudHeight * canvas->Scale();
  }
  return 0.0f;
}

void BoardCamera::Frame() {
  engine::Camera* camera = Owner().GetComponent<engine::Camera>();
  const Board* target = FindBoard();
  if (!camera || !target) return;
  const glm::ivec2 size = camera->PixelSize();
  framedSize_ = size;
  framedHud_ = HudPixels();
  const float width = static_cast<float>(std::max(size.x, 1));
  const float height = static_cast<float>(std::max(size.y, 1));

  // The free band in normalised picture coordinates.
  const float side = margin * width;
  const float edge = margin * height;
  freeRect_ = {side, edge, width - side, std::max(edge, height - framedHud_ - edge)};
  const float xLimit = 1.0f - 2.0f * side / width;
  // For a height of 1000 pixels, a margin of 0.02 and a band of 150, the free part runs from 20 to
  // 830, which becomes -0.96 to 0.66.
  const float bandLow = -1.0f + 2.0f * freeRect_.y / height;
  // The minimum of 0.05 keeps the band from vanishing under a tall top band; its height is a
  // divisor in the cover below.
  const float bandHigh = std::max(bandLow + 0.05f, -1.0f + 2.0f * freeRect_.w / height);

  engine::Transform& t = GetTransform();
  // The heading is read once, so later framings reuse the given one instead of deriving it from a
  // rotation written here.
  if (!headingRead_) {
    heading_ = t.EulerAngles().y;
    headingRead_ = true;
  }
  const float tanHalfY = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float aspect = width / height;
  const std::array<glm::vec3, 8> corners = target->Corners();
  glm::vec3 centre(0.0f);
  for (const glm::vec3& c : corners) centre += c / 8.0f;

  float bestCover = -1.0f;
  glm::vec3 bestEye(0.0f);
  float bestPitch = pitchRange.x;
  const float lowest = std::min(pitchRange.x, pitchRange.y), steepest = std::max(pitchRange.x, pitchRange.y);
  // The small tolerance keeps the steepest pitch in the sweep despite rounding; 50 to 72 makes 23
  // steps.
  for (float pitch = lowest; pitch <= steepest + 1e-3f; pitch += 1.0f) {
    t.SetEulerAngles({pitch, heading_, 0.0f});
    const glm::vec3 forward = t.Forward(), up = t.Up(), right = t.Right();

    // For a distance, the offset along the up axis that centres the board's picture in the band
    // (moving the eye up moves the picture down), and whether the board then fits.
    Extent e;
    auto place = [&](float distance, glm::vec3& eye) {
      float lo = -distance, hi = distance;
      for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        eye = centre - forward * distance + up * mid;
        // Shifting along the up axis does not change any corner's depth, so a failure here repeats
        // for every offset and the distance is rejected as too near.
        if (!Project(corners, eye, right, up, forward, tanHalfY, aspect, e)) {
          hi = mid;
          continue;
        }
        const float shown = 0.5f * (e.yMin + e.yMax), wanted = 0.5f * (bandLow + bandHigh);
        if (shown > wanted)
          lo = mid;
        else
          hi = mid;
      }
      eye = centre - forward * distance + up * (0.5f * (lo + hi));
      return Project(corners, eye, right, up, forward, tanHalfY, aspect, e) && e.xMax <= xLimit &&
             e.yMax - e.yMin <= bandHigh - bandLow;
    };

    // The nearest distance at which the board fits: fitting only gets easier further away.
    float nearD = 0.1f, farD = 1000.0f;
    glm::vec3 eye;
    // A pitch at which the board does not fit even from 1000 metres is left out.
    if (!place(farD, eye)) continue;
    for (int i = 0; i < 50; ++i) {
      const float mid = 0.5f * (nearD + farD);
      if (place(mid, eye))
        farD = mid;
      else
        nearD = mid;
    }
    // The last bisection step may have tried a distance that failed, so the fitting one is placed
    // again to make `eye` and `e` belong to it.
    place(farD, eye);
    // This is the share of the width times the share of the height: full width and 0.7 of the
    // height give 0.7, and a steeper pitch then needs more than 0.707.
    const float cover = (e.xMax / xLimit) * ((e.yMax - e.yMin) / (bandHigh - bandLow));
    // A steeper view must cover clearly more to be taken: a lower one shows more depth.
    if (cover > bestCover * 1.01f) {
      bestCover = cover;
      bestEye = eye;
      bestPitch = pitch;
    }
  }
  if (bestCover < 0.0f) return;
  const glm::vec3 oldPosition = t.Position();
  const glm::quat oldRotation = t.Rotation();
  t.SetEulerAngles({bestPitch, heading_, 0.0f});
  t.SetPosition(bestEye);
  if (framed_) MoveFollowers(oldPosition, oldRotation, camera->fieldOfView);
  framed_ = true;
}

void BoardCamera::MoveFollowers(glm::vec3 oldPosition, glm::quat oldRotation, float fieldOfView) const {
  const engine::World* world = Owner().GetWorld();
  if (!world) return;
  const engine::Transform& t = GetTransform();
  for (engine::VirtualCamera* follower :
       world->FindComponents<engine::VirtualCamera>(engine::FindMode::IncludeInactive)) {
    engine::Transform& ft = follower->GetTransform();
    // A quaternion and its negative are the same rotation, hence the absolute value. The limits
    // allow a millimetre and about half a degree.
    if (glm::distance(ft.Position(), oldPosition) > 1e-3f ||
        std::abs(glm::dot(ft.Rotation(), oldRotation)) < 0.99999f)
      continue;
    ft.SetPosition(t.Position());
    ft.SetRotation(t.Rotation());
    follower->fieldOfView = fieldOfView;
  }
}
