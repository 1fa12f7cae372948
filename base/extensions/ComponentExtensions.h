// Component lookups around a component's own scene object: on its direct children, up through its
// parents and down through its descendants, plus layer and presence checks.
//
// T is a component class; a component matches when it is a T or derives from one. The Try forms
// return whether one was found and put it (or null) in the output parameter. The direct-children
// lookups see every direct child, active or not, but neither grandchildren nor the object itself.
// The pointers returned are valid for the current call; keep a Ref across frames.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Tovik::Base::ComponentExtensions {

/// The T of the first direct child (in child order) that has one, or null.
template <class T>
T* GetComponentInDirectChildren(const engine::Component& c) {
  for (const auto& child : c.Owner().Children()) {
    if (T* found = child->GetComponent<T>()) return found;
  }
  return nullptr;
}

/// The first T of each direct child that has one, in child order.
template <class T>
std::vector<T*> GetComponentsInDirectChildren(const engine::Component& c) {
  std::vector<T*> found;
  for (const auto& child : c.Owner().Children()) {
    if (T* t = child->GetComponent<T>()) found.push_back(t);
  }
  return found;
}

/// value = the first T on c's object or its ancestors, nearest first; true when there is one.
template <class T>
bool TryGetComponentInParent(const engine::Component& c, T*& value) {
  value = c.Owner().GetComponentInParent<T>();
  return value != nullptr;
}

/// value = the first T on c's object or its descendants, depth first (inactive objects only with
/// includeInactive); true when there is one.
template <class T>
bool TryGetComponentInChildren(const engine::Component& c, T*& value, bool includeInactive = false) {
  value = c.Owner().GetComponentInChildren<T>(includeInactive);
  return value != nullptr;
}

/// True when c's object is on layer number layer.
inline bool CompareLayer(const engine::Component& c, int layer) { return c.Owner().Layer() == layer; }

/// True when c's object has a T.
template <class T>
bool HasComponent(const engine::Component& c) {
  return c.Owner().GetComponent<T>() != nullptr;
}

}  // namespace Tovik::Base::ComponentExtensions
