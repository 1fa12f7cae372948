// Helpers on transforms: finding a component on a named descendant, setting the layer or the
// renderers' sorting layer of a whole subtree and replacing one axis of the local scale.
//
// A child path is a name, or names joined by slashes ("Body/Wheel"), each naming a direct child of
// the one before, starting below the given transform. Each step takes the first child of that name
// in child order, active or not. A path that names no child is a caller's mistake: Find logs an
// error and returns null.
#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Tovik::Base::TransformExtensions {

/// The descendant at the child path below t, or null when no child matches (quietly).
engine::Transform* FindChild(const engine::Transform& t, std::string_view path);

/// Logs that no child of t matches path (Find's error).
void LogMissingChild(const engine::Transform& t, std::string_view path);

/// The T on the descendant at the child path below t; null when the child has no T, and null with an
/// error logged when no child matches.
template <class T>
T* Find(const engine::Transform& t, std::string_view name) {
  engine::Transform* child = FindChild(t, name);
  if (child == nullptr) {
    LogMissingChild(t, name);
    return nullptr;
  }
  return child->Owner().GetComponent<T>();
}

/// Sets the layer (0 to 31) of trans's object, then of each child's subtree in child order, depth
/// first, inactive children included. A layer outside 0 to 31 is logged and changes nothing.
void SetLayerRecursive(engine::Transform& trans, int layer);

/// Sets the sorting layer of every mesh renderer on trans's object and its descendants to `name`,
/// skipping objects that are not active (and what lies below them).
void SetSortingLayerRecursive(engine::Transform& trans, std::string_view name);

/// Replaces the x of the local scale, keeping y and z.
void SetLocalScaleX(engine::Transform& trans, float localscaleX);

}  // namespace Tovik::Base::TransformExtensions
