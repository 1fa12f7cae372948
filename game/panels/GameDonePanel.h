// GameDonePanel: the panel shown when a level is finished; its next button asks for the next level.
//
// When the panel is created it adds one listener to its next button's click event, which raises a
// NextLevelEvent on the central bus. The UI manager instantiates the panel once, so each click
// raises exactly one event however often the panel is shown; repeated clicks raise one each.
// Others may add listeners of their own through OnNextClicked(). When the panel comes on screen
// (its object enabled) it cancels the touches down (Touch::CancelTouches): a finger still dragging
// an item of the finished level lets go of it without merging. A template without `nextButton` is
// a configuration error, logged when the panel is created. Main thread only.
#pragma once

#include "base/ui/BasePanel.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class GameDonePanel : public Tovik::Base::BasePanel {
  M3D_TYPE(GameDonePanel, Tovik::Base::BasePanel)

 public:
  static void Describe(engine::TypeBuilder<GameDonePanel>& type);

  engine::Ref<engine::Button> nextButton;  // set in the template

  /// The next button's click event, or null (with an error) when the button is not set.
  engine::BindableEvent<>* OnNextClicked() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void NextClicked();
};
