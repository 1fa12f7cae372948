/*
 * Turns boxes into line segments for the engine's line drawer. The public calls build a DebugBox,
 * which places four front corners around the centre and rotates them, and DrawDebugBox then joins
 * the eight world-space corners derived from it. Storing half the corners is enough because a
 * rotation about the centre keeps opposite corners exact negatives of each other. Nothing is kept
 * between calls.
 */
#include "base/debug/DebugHelper.h"

#include <glm/geometric.hpp>

#include "engine/render/DebugLines.h"

namespace Tovik::Base {

namespace {
void Line(glm::vec3 from, glm::vec3 to, glm::vec4 color, float duration, bool depthTest) {
  engine::DrawLine(from, to, color, duration, depthTest);
}
}  // namespace

DebugHelper::DebugBox::DebugBox(glm::vec3 origin, glm::vec3 halfExtents) : origin(origin) {
  const glm::vec3 h = halfExtents;
  localFrontTopLeft = {-h.x, h.y, -h.z};
  localFrontTopRight = {h.x, h.y, -h.z};
  localFrontBottomLeft = {-h.x, -h.y, -h.z};
  localFrontBottomRight = {h.x, -h.y, -h.z};
}

DebugHelper::DebugBox::DebugBox(glm::vec3 origin, glm::vec3 halfExtents, glm::quat orientation)
    : DebugBox(origin, halfExtents) {
  // The delegated constructor must have filled in the axis-aligned corners first, since Rotate
  // turns whatever they currently hold.
  Rotate(orientation);
}

void DebugHelper::DebugBox::Rotate(glm::quat orientation) {
  // The corners are offsets from the centre, so the pivot is zero and origin stays put. A second
  // call turns the already turned corners further.
  for (glm::vec3* corner : {&localFrontTopLeft, &localFrontTopRight, &localFrontBottomLeft, &localFrontBottomRight}) {
    *corner = RotatePointAroundPivot(*corner, glm::vec3(0.0f), orientation);
  }
}

glm::vec3 DebugHelper::RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::quat rotation) {
  // Expects a unit quaternion, which keeps the distance from point to pivot and so the box's size.
  return pivot + rotation * (point - pivot);
}

void DebugHelper::DrawBox(const Box& box, glm::vec4 color, float duration, bool depthTest) {
  DrawDebugBox(DebugBox(box.center, box.halfExtents, box.rotation), color, duration, depthTest);
}

void DebugHelper::DrawBox(glm::vec3 origin, glm::vec3 halfExtents, glm::quat orientation, glm::vec4 color,
                          float duration, bool depthTest) {
  DrawDebugBox(DebugBox(origin, halfExtents, orientation), color, duration, depthTest);
}

void DebugHelper::DrawBoxCastBox(glm::vec3 origin, glm::vec3 halfExtents, glm::quat orientation, glm::vec3 direction,
                                 float distance, glm::vec4 color) {
  const float length = glm::length(direction);
  // Normalising makes distance the true sweep length: direction (0, 0, 2) with distance 5 ends the
  // sweep 5 units along z, not 10. A near-zero direction becomes zero instead of being divided by
  // its length, so the end box then coincides with the start box.
  direction = length > 0.00001f ? direction / length : glm::vec3(0.0f);
  const DebugBox start(origin, halfExtents, orientation);
  const DebugBox end(origin + direction * distance, halfExtents, orientation);
  // Both boxes share extents and orientation, so each line joins a corner to its own counterpart
  // and all eight run parallel to the sweep.
  Line(start.backBottomLeft(), end.backBottomLeft(), color, 0.0f, true);
  Line(start.backBottomRight(), end.backBottomRight(), color, 0.0f, true);
  Line(start.backTopLeft(), end.backTopLeft(), color, 0.0f, true);
  Line(start.backTopRight(), end.backTopRight(), color, 0.0f, true);
  Line(start.frontTopLeft(), end.frontTopLeft(), color, 0.0f, true);
  Line(start.frontTopRight(), end.frontTopRight(), color, 0.0f, true);
  Line(start.frontBottomLeft(), end.frontBottomLeft(), color, 0.0f, true);
  Line(start.frontBottomRight(), end.frontBottomRight(), color, 0.0f, true);
  DrawDebugBox(start, color, 0.0f, false);
  DrawDebugBox(end, color, 0.0f, false);
}

void DebugHelper::DrawDebugBox(const DebugBox& box, glm::vec4 color, float duration, bool depthTest) {
  auto line = [&](glm::vec3 a, glm::vec3 b) { Line(a, b, color, duration, depthTest); };
  // Four edges around the front face, four around the back, then four joining them, so no edge is
  // drawn twice.
  line(box.frontTopLeft(), box.frontTopRight());
  line(box.frontTopRight(), box.frontBottomRight());
  line(box.frontBottomRight(), box.frontBottomLeft());
  line(box.frontBottomLeft(), box.frontTopLeft());
  line(box.backTopLeft(), box.backTopRight());
  line(box.backTopRight(), box.backBottomRight());
  line(box.backBottomRight(), box.backBottomLeft());
  line(box.backBottomLeft(), box.backTopLeft());
  line(box.frontTopLeft(), box.backTopLeft());
  line(box.frontTopRight(), box.backTopRight());
  line(box.frontBottomRight(), box.backBottomRight());
  line(box.frontBottomLeft(), box.backBottomLeft());
}

}  // namespace Tovik::Base
