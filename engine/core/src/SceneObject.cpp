/*
 * Keeps the tree of scene objects and the components on them. An object is owned by its parent's
 * child list or, as a root, by its scene's root list, and moving it means taking the owning
 * pointer out of one list and putting it into another. Changes of place or activity then go to the
 * world, which works out the active state and runs the callbacks. Objects in no scene, such as
 * those of a template, have no world, so the same calls change only their data.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Children and components go with their owner; callbacks were run by the world before this.
SceneObject::~SceneObject() = default;

void SceneObject::Describe(TypeBuilder<SceneObject>&) {}

// An out-of-range layer is logged and the old one stays.
void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SceneObject::SetLayer(): layer " + std::to_string(layer) + " of " + name_ +
               " is outside 0 to 31");
    return;
  }
  layer_ = layer;
}

World* SceneObject::GetWorld() const { return scene_ ? &scene_->GetWorld() : nullptr; }

// Changes only this object's own flag; whether it is active in the hierarchy also depends on its
// ancestors, which the world works out in SyncHierarchy.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void SceneObject::RefreshActive() {
  if (World* world = GetWorld()) {
    world->SyncHierarchy(*this);
  }
}

// Only queues the object: the world frees it when it flushes its destroy queue, so the pointer
// stays usable for the rest of the current callback.
void SceneObject::Destroy() {
  if (World* world = GetWorld()) {
    world->Destroy(*this);
  } else {
    Log::Error("SceneObject::Destroy(): " + name_ + " is not in a scene (objects of a template are not destroyed)");
  }
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  ForEachInHierarchy([scene](SceneObject& o) { o.scene_ = scene; });
}

// Hands ownership to the caller, who must keep the result or this object is freed. Null means no
// list owned it. scene_ is left as it was, so the caller has to set it for the new place.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (scene_) {
    list = &scene_->roots_;
  }
  std::unique_ptr<SceneObject> self;
  if (list) {
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it != list->end()) {
      self = std::move(*it);
      list->erase(it);
    }
  }
  parent_ = nullptr;
  return self;
}

// A null parent makes the object a root of its present scene. A child in no scene must not be
// passed with a null parent, since nothing would take over `self` and it would be freed on return;
// Transform::SetParent rejects that case beforehand.
void SceneObject::Reparent(SceneObject* parent) {
  Scene* scene = scene_;
  std::unique_ptr<SceneObject> self = Detach();
  if (!self) return;  // a template's root has no owner list to move between
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    SetSceneRecursive(parent->scene_);
  } else if (scene) {
    scene->roots_.push_back(std::move(self));
  }
  RefreshActive();
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->SetSceneRecursive(scene_);
  // The cached world matrix was computed without this parent.
  raw->transform_.MarkWorldDirty();
  raw->RefreshActive();
  return raw;
}

// Adds what the component's class and its base classes require first, so the required ones stand
// earlier in the list and, on an active object, have had OnCreate and OnEnable before this one. A
// component of a derived class satisfies a requirement too.
Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  for (const TypeInfo* type = &component->Type(); type; type = type->base) {
    for (auto requiredType : type->required) {
      const TypeInfo& required = requiredType();
      const bool present = std::any_of(components_.begin(), components_.end(),
                                       [&](const auto& c) { return c->Type().IsA(required); });
      if (!present) AddComponent(required);
    }
  }
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  if (World* world = GetWorld()) {
    world->HierarchyChanged();
    // On an inactive object both calls wait until SyncHierarchy finds it active.
    if (activeInHierarchy_) {
      world->CreateComponent(*c);
      world->EnableComponent(*c);
    }
  }
  return c;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  // The kind check is what makes the static_cast below valid.
  if (!type.create || type.kind != TypeKind::Component) {
    Log::Error("SceneObject::AddComponent(): " + type.name + " is not a component class that can be made");
    return nullptr;
  }
  std::unique_ptr<Object> made = type.create();
  return AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
}

}  // namespace engine
