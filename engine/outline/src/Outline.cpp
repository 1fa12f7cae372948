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

void Outline::AddRenderer(MeshRenderer& renderer) {
  DropDestroyedRenderers();
  if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end())
    renderers_.emplace_back(&renderer);
}

void Outline::RemoveRenderer(MeshRenderer& renderer) {
  std::erase_if(renderers_, [&renderer](const Ref<MeshRenderer>& r) { return !r || r == &renderer; });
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
