/*
 * Makes a deep copy of a scene object tree in two passes. CloneStructure walks the tree, building
 * the objects, their transforms and default-made components, and notes each original with its
 * counterpart in a HierarchyCopy. CloneHierarchy then runs CopyFields over the noted component
 * pairs, passing the same HierarchyCopy as the context through which references are remapped.
 */
#include "engine/core/Clone.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

class HierarchyCopy final : public CopyContext {
 public:
  // An object outside the copied hierarchy has no entry and comes back unchanged, as does null, so
  // the copy goes on referring to the same outside object.
  Object* Remap(Object* original) override {
    auto it = copies.find(original);
    return it == copies.end() ? original : it->second;
  }
  std::unordered_map<Object*, Object*> copies;
  std::vector<std::pair<const Component*, Component*>> components;
};

std::unique_ptr<SceneObject> CloneStructure(const SceneObject& original, HierarchyCopy& map) {
  auto copy = std::make_unique<SceneObject>(original.Name());
  copy->SetLayer(original.Layer());
  copy->SetActive(original.ActiveSelf());
  const Transform& from = original.GetTransform();
  copy->GetTransform().SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
  copy->GetTransform().SetLocalScale(from.LocalScale());
  map.copies[const_cast<SceneObject*>(&original)] = copy.get();

  for (const auto& component : original.Components()) {
    const TypeInfo& type = component->Type();
    // A subclass without its own description reports the TypeInfo of its base, and create() would
    // then make the wrong class. Such a component is logged and left out, and the rest of the
    // object is still copied.
    if (type.cppType != std::type_index(typeid(*component)) || !type.create) {
      Log::Error("Instantiate(): a component of " + original.Name() + " (class " + type.name +
                 ") cannot be copied; its class must declare itself with M3D_TYPE and be default-constructible");
      continue;
    }
    std::unique_ptr<Object> made = type.create();
    // Taken before release() gives ownership to the copy, because the map and the pair list need
    // the pointer afterwards; neither of them owns it.
    auto* madeComponent = static_cast<Component*>(made.get());
    copy->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
    map.copies[const_cast<Component*>(component.get())] = madeComponent;
    map.components.emplace_back(component.get(), madeComponent);
  }
  for (const auto& child : original.Children()) {
    copy->AddChild(CloneStructure(*child, map));
  }
  return copy;
}

}  // namespace

// Only the TypeInfo of `from` is consulted and its accessors are applied to both objects, so `to`
// must be of the same described type.
void CopyFields(const Object& from, Object& to, CopyContext& context) {
  const TypeInfo& type = from.Type();
  type.ForEachField([&](const FieldInfo& field) {
    // The accessors take the declaring class's address as an Object*: see TypeBuilder::FromVoid.
    void* source = field.access(const_cast<Object*>(&from));
    void* target = field.access(&to);
    field.ops.copy(source, target, context);
  });
}

std::unique_ptr<SceneObject> CloneHierarchy(const SceneObject& original) {
  HierarchyCopy map;
  std::unique_ptr<SceneObject> copy = CloneStructure(original, map);
  // Fields are copied once every object and component of the copy exists, so that references
  // anywhere in the hierarchy can be remapped.
  for (auto [source, target] : map.components) CopyFields(*source, *target, map);
  return copy;
}

}  // namespace engine
