// Debug drawing of oriented boxes and box sweeps as line sets, through the engine's debug lines
// (a line from a start to an end point in a colour, shown for a duration in seconds, 0 meaning one
// frame, with or without depth testing). Drawing is always an explicit call: the box queries of
// PhysicsHelper never draw.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "base/physics/Box.h"

namespace Tovik::Base {

class DebugHelper {
 public:
  /// A box described by the four corners of its front face (the face towards local -z) relative to
  /// its centre; the back corners are the front ones mirrored through the centre.
  struct DebugBox {
    DebugBox(glm::vec3 origin, glm::vec3 halfExtents);
    DebugBox(glm::vec3 origin, glm::vec3 halfExtents, glm::quat orientation);

    glm::vec3 localFrontTopLeft{0.0f};
    glm::vec3 localFrontTopRight{0.0f};
    glm::vec3 localFrontBottomLeft{0.0f};
    glm::vec3 localFrontBottomRight{0.0f};
    glm::vec3 origin{0.0f};

    glm::vec3 localBackTopLeft() const { return -localFrontBottomRight; }
    glm::vec3 localBackTopRight() const { return -localFrontBottomLeft; }
    glm::vec3 localBackBottomLeft() const { return -localFrontTopRight; }
    glm::vec3 localBackBottomRight() const { return -localFrontTopLeft; }

    glm::vec3 frontTopLeft() const { return origin + localFrontTopLeft; }
    glm::vec3 frontTopRight() const { return origin + localFrontTopRight; }
    glm::vec3 frontBottomLeft() const { return origin + localFrontBottomLeft; }
    glm::vec3 frontBottomRight() const { return origin + localFrontBottomRight; }
    glm::vec3 backTopLeft() const { return origin + localBackTopLeft(); }
    glm::vec3 backTopRight() const { return origin + localBackTopRight(); }
    glm::vec3 backBottomLeft() const { return origin + localBackBottomLeft(); }
    glm::vec3 backBottomRight() const { return origin + localBackBottomRight(); }

    /// Turns the four stored front corners by `orientation` about the centre.
    void Rotate(glm::quat orientation);
  };

  /// Draws the box's 12 edges.
  static void DrawBox(const Box& box, glm::vec4 color, float duration = 0.0f, bool depthTest = false);
  static void DrawBox(glm::vec3 origin, glm::vec3 halfExtents, glm::quat orientation, glm::vec4 color,
                      float duration = 0.0f, bool depthTest = false);
  /// Draws a box swept `distance` along `direction`: eight corner-to-corner lines (one frame, depth
  /// tested), then the start and the end box (one frame, not depth tested).
  static void DrawBoxCastBox(glm::vec3 origin, glm::vec3 halfExtents, glm::quat orientation, glm::vec3 direction,
                             float distance, glm::vec4 color);

 private:
  static void DrawDebugBox(const DebugBox& box, glm::vec4 color, float duration, bool depthTest);
  static glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::quat rotation);
};

}  // namespace Tovik::Base
