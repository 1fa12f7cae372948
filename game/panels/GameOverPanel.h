// GameOverPanel: a panel with a retry button whose click event it offers to others.
//
// The panel adds no listener of its own: a click does nothing until someone adds one through
// OnRetryClicked(). A template without `retryButton` is a configuration error, logged when the
// event is asked for. Main thread only.
#pragma once

#include "base/ui/BasePanel.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class GameOverPanel : public Tovik::Base::BasePanel {
  M3D_TYPE(GameOverPanel, Tovik::Base::BasePanel)

 public:
  static void Describe(engine::TypeBuilder<GameOverPanel>& type);

  engine::Ref<engine::Button> retryButton;  // set in the template

  /// The retry button's click event, or null (with an error) when the button is not set.
  engine::BindableEvent<>* OnRetryClicked() const;
};
