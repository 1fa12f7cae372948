/*
 * Works out where UI objects lie on their canvas from anchors, pivot and size. Place walks up the
 * parents to the nearest canvas, then resolves each rectangle inside the one above it on the way
 * back; the canvas, local and screen rectangles are derived from its result. Nothing is cached
 * here, so a query sees a changed field at once but repeats the whole walk.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UiRect::Describe(TypeBuilder<UiRect>& type) {
  type.Field("anchorMin", &UiRect::anchorMin);
  type.Field("anchorMax", &UiRect::anchorMax);
  type.Field("pivot", &UiRect::pivot);
  type.Field("anchoredPosition", &UiRect::anchoredPosition);
  type.Field("size", &UiRect::size);
}

void UiRect::SetAnchor(glm::vec2 anchorAndPivot) { anchorMin = anchorMax = pivot = anchorAndPivot; }

void UiRect::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  // The pivot stays where it is; the anchored position puts the insets around it.
  size = -(insetMin + insetMax);
  // With a pivot of 0.5 and insets of 10 and 30 in a parent 200 wide, size is -40 and this is -10:
  // the width becomes 160, the pivot lies at 90 and the rectangle runs from 10 to 170.
  anchoredPosition = insetMin * (glm::vec2(1.0f) - pivot) - insetMax * pivot;
}

Canvas* UiRect::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

namespace {

struct Placed {
  UiRectangle rect;
  glm::vec2 pivotPoint{0.0f};
  bool onCanvas = false;
};

Placed Place(const SceneObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    const glm::vec2 size = canvas->Size();
    return {{glm::vec2(0.0f), size}, size * 0.5f, true};
  }
  const SceneObject* parent = object.Parent();
  if (!parent) return {};
  const Placed outer = Place(*parent);
  const UiRect* own = object.GetComponent<UiRect>();
  // An object without a UiRect hands on its parent's rectangle, so its children are laid out as if
  // it were not there. Without a canvas above, the result stays empty.
  if (!own || !outer.onCanvas) return outer;
  const UiRectangle& p = outer.rect;
  const glm::vec2 spanMin = p.min + own->anchorMin * p.size;
  const glm::vec2 spanSize = (own->anchorMax - own->anchorMin) * p.size;
  Placed placed;
  placed.onCanvas = true;
  placed.rect.size = spanSize + own->size;
  placed.pivotPoint = spanMin + own->pivot * spanSize + own->anchoredPosition;
  placed.rect.min = placed.pivotPoint - own->pivot * placed.rect.size;
  return placed;
}

}  // namespace

UiRectangle UiRect::CanvasRectOf(const SceneObject& object) { return Place(object).rect; }

glm::vec2 UiRect::PivotPointOf(const SceneObject& object) { return Place(object).pivotPoint; }

UiRectangle UiRect::LocalRectOf(const SceneObject& object) {
  const Placed placed = Place(object);
  return {placed.rect.min - placed.pivotPoint, placed.rect.size};
}

UiRectangle UiRect::CanvasRect() const { return CanvasRectOf(Owner()); }

UiRectangle UiRect::LocalRect() const { return LocalRectOf(Owner()); }

UiRectangle UiRect::ScreenRect() const {
  const Canvas* canvas = GetCanvas();
  if (!canvas) return {};
  const UiRectangle r = CanvasRect();
  const float scale = canvas->Scale();
  return {r.min * scale, r.size * scale};
}

}  // namespace engine
