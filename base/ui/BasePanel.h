// BasePanel: a screen of the user interface (a full panel or an overlay), shown and hidden by the
// UI manager.
//
// Whether a screen is a panel or an overlay depends only on how the manager shows it. Show()
// activates the screen's own scene object and Hide() deactivates it; a derived screen may
// override either (and then calls the base version first). Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace Tovik::Base {

class BasePanel : public engine::Component {
  M3D_TYPE(BasePanel, engine::Component)

 public:
  /// Activates the panel's own scene object.
  virtual void Show();
  /// Deactivates the panel's own scene object.
  virtual void Hide();

 protected:
  /// A screen is always a concrete class derived from this one.
  BasePanel() = default;
};

}  // namespace Tovik::Base
