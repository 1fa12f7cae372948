// Scene objects: named things in a scene, with a transform, components and child objects.
//
// A scene owns its root objects; an object owns its components and its children. An object is
// active in the hierarchy when its own active flag and those of all its ancestors are set and it
// is in a scene of the world; only then do its components get callbacks. Objects of a template
// belong to no scene: they are never active in the hierarchy and their components get no
// callbacks, but code may inspect them. Destroy() only queues: the object and its children are
// deleted at the end of the frame, after which every Ref to them reads as empty.
// Pointers returned here are valid for the current call; keep Ref<SceneObject> across frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
  M3D_TYPE(SceneObject, Object)

 public:
  static void Describe(TypeBuilder<SceneObject>& type);

  explicit SceneObject(std::string name = "SceneObject");
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Layer number, 0 to 31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own active flag; components below enable or disable at once when that changes
  /// whether they are active in the hierarchy.
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  /// The scene holding this object's root, or null for objects of a template.
  Scene* GetScene() const { return scene_; }
  World* GetWorld() const;

  /// Adds a detached object (made by a loader or a copy) as the last child; when this object is in
  /// a scene the child enters it at once, with its creation callbacks.
  SceneObject* AddChild(std::unique_ptr<SceneObject> child);

  /// Queues this object (with its children) for deletion at the end of the frame.
  void Destroy();
  bool IsDestroyQueued() const { return destroyQueued_; }

  // Components.
  /// Adds a component; when the object is active in the hierarchy it is created and enabled at once.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  /// Adds a component of a registered type by its TypeInfo; null for abstract types.
  Component* AddComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// The first component of class T on this object, or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const;
  /// Depth-first, this object first; skips inactive objects unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// The same into `found` (cleared first), which keeps its storage from call to call.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const;
  /// Appends the components of class T on this object to `found`, in their order.
  template <class T>
  void AppendComponents(std::vector<T*>& found) const;
  /// This object first, then up the chain of parents.
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInParent() const;
  /// The components of class T on the direct children (not this object, not grandchildren).
  template <class T>
  std::vector<T*> GetComponentsInDirectChildren() const;

  /// Calls fn on this object and every descendant, parents before children.
  template <class Fn>
  void ForEachInHierarchy(Fn&& fn);

 private:
  friend class Transform;
  friend class Scene;
  friend class World;
  friend class Component;

  void SetSceneRecursive(Scene* scene);
  /// Moves this object under `parent`, or to the roots of its scene when null.
  void Reparent(SceneObject* parent);
  /// Takes this object out of its parent's children or its scene's roots.
  std::unique_ptr<SceneObject> Detach();
  /// Recomputes active-in-hierarchy below here and runs the callbacks that the change implies.
  void RefreshActive();

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool deleting_ = false;  // being deleted now: its components are never enabled again
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  AppendComponents(found);
  return found;
}

template <class T>
void SceneObject::AppendComponents(std::vector<T*>& found) const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  GetComponentsInChildren(found, includeInactive);
  return found;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
  found.clear();
  auto visit = [&](const SceneObject& o, auto& self) -> void {
    if (!includeInactive && !o.activeSelf_) return;
    o.AppendComponents(found);
    for (const auto& child : o.children_) self(*child, self);
  };
  if (includeInactive || activeInHierarchy_ || scene_ == nullptr) visit(*this, visit);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInParent() const {
  std::vector<T*> found;
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) o->AppendComponents(found);
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInDirectChildren() const {
  std::vector<T*> found;
  for (const auto& child : children_) child->AppendComponents(found);
  return found;
}

template <class Fn>
void SceneObject::ForEachInHierarchy(Fn&& fn) {
  fn(*this);
  // Index loop: fn may add children, which are then visited too.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInHierarchy(fn);
}

}  // namespace engine
