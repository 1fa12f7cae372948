#include "engine/outline/Outline.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/outline/OutlineRunner.h"

namespace engine {

void OutlineFill::Describe(TypeBuilder<OutlineFill>& type) {
  type.Field("shader", &OutlineFill::shader);
  type.Field("color", &OutlineFill::color);
}

void OutlineFront::Describe(TypeBuilder<OutlineFront>& type) {
  type.Field("color", &OutlineFront::color);
  type.Field("width", &OutlineFront::width).Range(0.0f, 64.0f);
  type.Field("fill", &OutlineFront::fill);
}

void Outline::Describe(TypeBuilder<Outline>& type) {
  type.Field("renderers", &Outline::renderers_);
  type.Field("front", &Outline::front);
}

namespace {
// Index and generation together: a renderer made in a freed slot never matches a dead one.
std::uint64_t Key(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }
}  // namespace

void Outline::IndexRenderers() {
  members_.clear();
  std::erase_if(renderers_,
                [this](const Ref<MeshRenderer>& r) { return !members_.insert(Key(r.Id())).second; });
}

void Outline::AddRenderer(MeshRenderer& renderer) {
  // The registry fills and copies the list without going through here.
  if (members_.size() != renderers_.size()) IndexRenderers();
  // Dropping the dead costs a pass over the list, so it waits until adding has doubled it.
  if (renderers_.size() >= 2 * std::max<std::size_t>(sizeAtLastDrop_, 8)) DropDestroyedRenderers();
  if (members_.insert(Key(renderer.Id())).second) renderers_.emplace_back(&renderer);
}

void Outline::RemoveRenderer(MeshRenderer& renderer) {
  std::erase_if(renderers_, [&renderer](const Ref<MeshRenderer>& r) { return !r || r == &renderer; });
  IndexRenderers();
  sizeAtLastDrop_ = renderers_.size();
}

void Outline::ClearRenderers() {
  renderers_.clear();
  members_.clear();
  sizeAtLastDrop_ = 0;
}

std::vector<MeshRenderer*> Outline::LiveRenderers() const {
  std::vector<MeshRenderer*> live;
  for (const Ref<MeshRenderer>& r : renderers_) {
    if (MeshRenderer* renderer = r.Get()) live.push_back(renderer);
  }
  return live;
}

void Outline::DropDestroyedRenderers() {
  std::erase_if(renderers_, [](const Ref<MeshRenderer>& r) { return !r; });
  IndexRenderers();
  sizeAtLastDrop_ = renderers_.size();
}

void Outline::OnEnable() {
  if (World* world = Owner().GetWorld()) world->Service<OutlineRunner>().Add(*this);
}

void Outline::OnDisable() {
  if (World* world = Owner().GetWorld()) {
    if (OutlineRunner* runner = world->FindService<OutlineRunner>()) runner->Remove(*this);
  }
}

}  // namespace engine
