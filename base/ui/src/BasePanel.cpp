/*
 * Shows and hides a screen through its owner's active flag.
 */
#include "base/ui/BasePanel.h"

#include "engine/core/SceneObject.h"

namespace Tovik::Base {

void BasePanel::Show() { Owner().SetActive(true); }

void BasePanel::Hide() { Owner().SetActive(false); }

}  // namespace Tovik::Base
