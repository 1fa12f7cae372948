// UiElementsCollection: the list of screen templates that the UI manager instantiates on demand.
//
//   {"type": "UiElementsCollection", "panels": ["ui/panels/ingame.json", "ui/panels/done.json"]}
// Each entry is the template of one screen: its root carries a BasePanel of a class that no other
// entry has. An empty entry or a second template of one class is refused when the manager
// registers the list (see UiManager.h).
#pragma once

#include <vector>

#include "base/ui/BasePanel.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Template.h"

namespace Tovik::Base {

class UiElementsCollection : public engine::DataAsset {
  M3D_TYPE(UiElementsCollection, engine::DataAsset)

 public:
  static void Describe(engine::TypeBuilder<UiElementsCollection>& type);

  std::vector<engine::TemplateRef<BasePanel>> panels;
};

}  // namespace Tovik::Base
