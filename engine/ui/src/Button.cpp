/*
 * Registers a button's fields and Click by name, and picks its graphic: the one set in
 * targetGraphic, else one found on the button's own object.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& type) {
  type.Field("onClick", &Button::onClick);
  type.Field("pressedTint", &Button::pressedTint);
  type.Field("targetGraphic", &Button::targetGraphic);
  type.Field("interactable", &Button::interactable);
  type.Method("Click", &Button::Click);
}

UiGraphic* Button::TargetGraphic() const {
  if (UiGraphic* g = targetGraphic.Get()) return g;
  return Owner().GetComponent<UiGraphic>();
}

}  // namespace engine
