/*
 * Records and swaps material colours for the clock in BlinkFxBase, which calls Init before
 * SetAsBlink and SetAsStandard at the end.
 */
#include "game/blink/BlinkFxColor.h"

#include <algorithm>

#include "game/blink/BlinkFxExclude.h"

void BlinkFxColor::Describe(engine::TypeBuilder<BlinkFxColor>& type) {
  type.Field("color", &BlinkFxColor::color);
}

void BlinkFxColor::Init() {
  // During a blink the materials hold the blink colour, which must not be recorded as standard.
  if (active) return;
  engine::SceneObject* root = target.Get();
  if (!root) return;
  for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (renderer->Owner().GetComponent<BlinkFxExclude>()) continue;
    // A known renderer keeps its first recorded colour; a second entry could restore a different
    // one.
    const bool known = std::any_of(stdColors_.begin(), stdColors_.end(),
                                   [&](const auto& entry) { return entry.first == renderer; });
    if (known) continue;
    // A renderer without a material gets no entry, so a later idle trigger looks at it again.
    if (auto material = renderer->GetMaterial()) stdColors_.emplace_back(renderer, material->color);
  }
}

void BlinkFxColor::SetAsBlink() {
  for (auto& [renderer, standard] : stdColors_) {
    if (engine::MeshRenderer* live = renderer.Get()) {
      if (auto material = live->GetMaterial()) material->color = color;
    }
  }
}

void BlinkFxColor::SetAsStandard() {
  for (auto& [renderer, standard] : stdColors_) {
    if (engine::MeshRenderer* live = renderer.Get()) {
      if (auto material = live->GetMaterial()) material->color = standard;
    }
  }
}
