/*
 * Walks the scene hierarchy below a transform to find a child by path or to apply a setting to a
 * whole subtree. FindChild descends one name at a time through DirectChild, while the two
 * recursive setters visit an object before its children. The layer setter reaches inactive
 * objects, but the sorting layer setter stops at them.
 */
#include "base/extensions/TransformExtensions.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace Tovik::Base::TransformExtensions {
namespace {

engine::Transform* DirectChild(const engine::Transform& t, std::string_view name) {
  for (const auto& child : t.Owner().Children()) {
    if (child->Name() == name) return &child->GetTransform();
  }
  return nullptr;
}

void SetLayerBelow(engine::SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (const auto& child : object.Children()) SetLayerBelow(*child, layer);
}

}  // namespace

engine::Transform* FindChild(const engine::Transform& t, std::string_view path) {
  if (path.empty()) return nullptr;
  const engine::Transform* current = &t;
  engine::Transform* found = nullptr;
  while (true) {
    // For "Body/Wheel" the slash is at 4, so "Body" is looked up and removing 5 characters leaves
    // "Wheel". Without a slash, substr takes the whole remainder and that lookup is the last. A
    // trailing slash leaves an empty name to match.
    const std::size_t slash = path.find('/');
    found = DirectChild(*current, path.substr(0, slash));
    if (found == nullptr || slash == std::string_view::npos) return found;
    path.remove_prefix(slash + 1);
    current = found;
  }
}

void LogMissingChild(const engine::Transform& t, std::string_view path) {
  engine::Log::Error("TransformExtensions::Find(): no child \"" + std::string(path) + "\" below " +
                     t.Owner().Name());
}

void SetLayerRecursive(engine::Transform& trans, int layer) {
  // Checked once here, so that a bad layer gives one error for the subtree, not one per object.
  if (layer < 0 || layer > 31) {
    engine::Log::Error("TransformExtensions::SetLayerRecursive(): layer " + std::to_string(layer) +
                       " is outside 0 to 31");
    return;
  }
  SetLayerBelow(trans.Owner(), layer);
}

void SetSortingLayerRecursive(engine::Transform& trans, std::string_view name) {
  engine::SceneObject& object = trans.Owner();
  if (!object.ActiveInHierarchy()) return;
  for (engine::MeshRenderer* r : object.GetComponents<engine::MeshRenderer>()) r->sortingLayer = std::string(name);
  for (const auto& child : object.Children()) SetSortingLayerRecursive(child->GetTransform(), name);
}

void SetLocalScaleX(engine::Transform& trans, float localscaleX) {
  // The scale is read, changed and set as a whole, which carries y and z over.
  glm::vec3 scale = trans.LocalScale();
  scale.x = localscaleX;
  trans.SetLocalScale(scale);
}

}  // namespace Tovik::Base::TransformExtensions
