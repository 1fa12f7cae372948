// UiRect: a rectangle of the user interface, laid out inside its parent's rectangle.
//
// The parent is the nearest object above with a UiRect, or the canvas itself. Anchors are
// fractions of the parent's rectangle (0..1 on each axis): anchorMin and anchorMax mark a span of
// it. The rectangle's size is that span plus `size` (with both anchors equal, `size` is simply the
// size; with stretched anchors a negative `size` insets). Its pivot (fractions of its own size) sits
// at the span's point at the pivot fractions, moved by anchoredPosition. All in canvas units.
//   rect.size = (anchorMax - anchorMin) * parent.size + size
//   pivotPoint = parent.min + lerp(anchorMin, anchorMax, pivot) * parent.size + anchoredPosition
//   rect.min  = pivotPoint - pivot * rect.size
// The rectangles are computed from the fields at each call (no stale values). The layout keeps
// the object's transform at the pivot point, relative to the parent's pivot point, so that tweens
// and code may move UI objects through their transform: a change of the transform's local
// position is taken into anchoredPosition at the next layout (the Input stage, and before
// drawing). The transform's rotation and scale turn and scale what is drawn and what is touched.
// An object without a UiRect below a canvas covers its parent's rectangle. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;

/// An axis-aligned rectangle: min corner and size.
struct UiRectangle {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  /// Inside or on the edge.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class UiRect : public Component {
  M3D_TYPE(UiRect, Component)

 public:
  static void Describe(TypeBuilder<UiRect>& type);

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 size{100.0f};

  /// Sets both anchors and the pivot to one point (a fixed-size rectangle placed there).
  void SetAnchor(glm::vec2 anchorAndPivot);
  /// Stretches over the parent with these insets (left, bottom) and (right, top), in canvas units.
  void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));

  /// The canvas this rectangle is laid out on (the nearest above, its own object included), or null.
  Canvas* GetCanvas() const;
  /// The rectangle in canvas units (bottom-left origin of the canvas); empty without a canvas.
  UiRectangle CanvasRect() const;
  /// The rectangle in screen pixels (bottom-left origin), for an overlay canvas or a camera canvas
  /// seen straight on; ignores rotation and scale of transforms.
  UiRectangle ScreenRect() const;
  /// The rectangle relative to its own pivot, in canvas units (what is drawn around the transform).
  UiRectangle LocalRect() const;

  /// The canvas-unit rectangle of any object below a canvas (with or without a UiRect).
  static UiRectangle CanvasRectOf(const SceneObject& object);
  /// The canvas-unit pivot point of any object below a canvas.
  static glm::vec2 PivotPointOf(const SceneObject& object);
  /// The rectangle of `object` relative to its own pivot (its drawing space).
  static UiRectangle LocalRectOf(const SceneObject& object);

 private:
  friend class UiRunner;
  glm::vec3 writtenLocal_{0.0f};  // what the layout last wrote into the transform
  bool written_ = false;
};

}  // namespace engine
