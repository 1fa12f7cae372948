/*
 * Swaps whole material lists, not colours, as BlinkFxBase calls the hooks; the recorded lists are
 * only read during a blink.
 */
#include "game/blink/BlinkFxMaterial.h"

#include <algorithm>

#include "game/blink/BlinkFxExclude.h"

void BlinkFxMaterial::Describe(engine::TypeBuilder<BlinkFxMaterial>& type) {
  type.Field("material", &BlinkFxMaterial::material);
}

void BlinkFxMaterial::Init() {
  // While active, the renderers carry the blink material, and recording it would make the flash
  // permanent.
  if (active) return;
  engine::SceneObject* root = target.Get();
  if (!root) return;
  for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (renderer->Owner().GetComponent<BlinkFxExclude>()) continue;
    const bool known = std::any_of(stdMaterials_.begin(), stdMaterials_.end(),
                                   [&](const auto& entry) { return entry.first == renderer; });
    if (!known) stdMaterials_.emplace_back(renderer, renderer->SharedMaterials());
  }
}

void BlinkFxMaterial::SetAsBlink() {
  for (auto& [renderer, standard] : stdMaterials_) {
    // The new list matches the recorded slot count: three standard materials give three pointers
    // to the one blink material.
    if (engine::MeshRenderer* live = renderer.Get())
      live->SetSharedMaterials(MaterialList(standard.size(), material));
  }
}

void BlinkFxMaterial::SetAsStandard() {
  for (auto& [renderer, standard] : stdMaterials_) {
    if (engine::MeshRenderer* live = renderer.Get()) live->SetSharedMaterials(standard);
  }
}
