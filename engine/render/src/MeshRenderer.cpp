#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
  type.Field("mesh", &MeshRenderer::mesh);
  type.Field("materials", &MeshRenderer::materials);
  type.Field("castShadows", &MeshRenderer::castShadows);
  type.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
  for (auto& slot : materials) {
    if (!slot) continue;
    // A copy made here stays; a slot holding anything else (shared or set by code) gets one.
    if (std::find(ownCopies_.begin(), ownCopies_.end(), slot.get()) != ownCopies_.end()) continue;
    slot = slot->Clone();
    ownCopies_.push_back(slot.get());
  }
  return materials;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
  auto& list = Materials();
  return list.empty() ? nullptr : list.front();
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
  materials = std::move(list);
  ownCopies_.clear();
}

}  // namespace engine
