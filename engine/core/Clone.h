// Deep copies of object hierarchies, the ground of instantiation.
//
// A copy has the same objects (name, layer, active flag, local pose), the same components (made
// fresh by their class and given the declared fields of the original) and the same children.
// References from the copied fields to objects or components inside the original hierarchy point
// to their copies; references to anything outside, and to assets, stay as they were.
#pragma once

#include <memory>

#include "engine/core/SceneObject.h"

namespace engine {

/// The copy, detached (in no scene, no callbacks run); null if the original cannot be copied.
std::unique_ptr<SceneObject> CloneHierarchy(const SceneObject& original);

/// Copies the declared fields of one component onto another of the same class; references are
/// remapped by `context`.
void CopyFields(const Object& from, Object& to, CopyContext& context);

}  // namespace engine
