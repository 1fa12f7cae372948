/*
 * Pairs a mesh with materials and splits the pair into draws for the renderer. An empty
 * `materials` list means the mesh's model materials are used. The Shared accessors hand out what
 * is in use without copying, while Materials and GetMaterial first give this renderer its own
 * clones.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include "engine/render/src/ModelMaterials.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
  type.Field("mesh", &MeshRenderer::mesh);
  type.Field("materials", &MeshRenderer::materials);
  type.Field("castShadows", &MeshRenderer::castShadows);
  type.Field("receiveShadows", &MeshRenderer::receiveShadows);
  type.Field("sortingLayer", &MeshRenderer::sortingLayer);
  type.Field("sortingOrder", &MeshRenderer::sortingOrder);
}

void MeshRenderer::OnEnable() { Owner().GetWorld()->Service<Renderer>().Track(*this); }

void MeshRenderer::OnDisable() {
  // The world's renderer may already be gone while the world itself is torn down.
  if (Renderer* renderer = Owner().GetWorld()->FindService<Renderer>()) renderer->Untrack(*this);
}

// One slot in `materials`, even a null one, is enough to hide the model's list here.
const std::vector<std::shared_ptr<Material>>& MeshRenderer::SharedMaterials() const {
  if (!materials.empty() || !mesh) return materials;
  return ModelMaterials(*mesh);
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
  const auto& list = SharedMaterials();
  return list.empty() ? nullptr : list.front();
}

// The first call fills an empty list from the model, clones each slot that is set and records the
// clone's address. A second call finds those addresses and clones nothing, so edits made through
// the result last.
std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
  if (materials.empty() && mesh) materials = ModelMaterials(*mesh);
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
  // With the record empty, the next Materials() clones every non-null slot of the new list.
  ownCopies_.clear();
}

// With 1 own material and 3 from the model this gives 3, and DrawAt takes slots 1 and 2 from the
// model.
std::size_t MeshRenderer::DrawCount() const {
  if (!mesh || mesh->Submeshes().empty()) return 0;
  return std::max(materials.size(), ModelMaterials(*mesh).size());
}

// Needs a mesh with at least one submesh, which holds whenever i < DrawCount().
MeshRenderer::Draw MeshRenderer::DrawAt(std::size_t i) const {
  const auto& submeshes = mesh->Submeshes();
  Draw draw;
  // Slots past the last submesh draw it again: with 2 submeshes, slot 3 uses submesh 1.
  draw.range = submeshes[std::min(i, submeshes.size() - 1)];
  if (i < materials.size()) {
    draw.material = materials[i].get();
  } else {
    const auto& own = ModelMaterials(*mesh);
    if (i < own.size()) draw.material = own[i].get();
  }
  return draw;
}

}  // namespace engine
