// Button: a control that raises onClick when it is pressed and let go.
//
// A click is a finger (a touch, or the left mouse button acting as one) that goes down on the
// button and comes up on the same button: "on" means the topmost raycast-target graphic under the
// finger belongs to the button's object or to one of its children (a label on the button counts,
// and a nearer button inside a button takes the touch itself). A finger that goes down on the
// button and comes up elsewhere clicks nothing; one that goes down elsewhere and comes up on it
// neither. Fingers are independent. While a finger holds it down and is over it, the target
// graphic (targetGraphic, or the first graphic on the button's object) draws multiplied by
// pressedTint. A button that is not interactable, disabled or inactive takes no presses, and a
// press made before it became so clicks nothing. Clicks are raised in the Input stage of the
// frame, before OnUpdate. Main thread only.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Component {
  M3D_TYPE(Button, Component)

 public:
  static void Describe(TypeBuilder<Button>& type);

  BindableEvent<> onClick;
  glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Ref<UiGraphic> targetGraphic;  // empty: the first graphic on this object
  bool interactable = true;

  /// The graphic that shows the pressed tint, or null.
  UiGraphic* TargetGraphic() const;
  /// True while a finger holds the button down and is over it.
  bool IsPressed() const { return pressedVisual_; }
  /// Raises onClick now (what a click does).
  void Click() { onClick.Invoke(); }

 protected:
  void OnDisable() override { pressedVisual_ = false; }

 private:
  friend class UiRunner;
  bool pressedVisual_ = false;
};

}  // namespace engine
