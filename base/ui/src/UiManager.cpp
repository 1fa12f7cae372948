/*
 * Turns a screen's class into a live instance and switches it on or off. OnAwake fills the
 * template table, so a show call made before it finds nothing to instantiate. Both show paths go
 * through Obtain, which looks in the map it is handed and fills that map on first use. The overlay
 * operations search only the overlay map, so a panel passed to them is ignored.
 */
#include "base/ui/UiManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Tovik::Base {

void UiManager::Describe(engine::TypeBuilder<UiManager>& type) {
  type.Field("uiElements", &UiManager::uiElements);
}

engine::Canvas* UiManager::Canvas() const { return canvas_.Get(); }

engine::Camera* UiManager::Camera() const {
  engine::Canvas* canvas = canvas_.Get();
  return canvas ? canvas->worldCamera.Get() : nullptr;
}

void UiManager::OnAwake() {
  Singleton<UiManager>::OnAwake();
  canvas_ = engine::Ref<engine::Canvas>(Owner().GetComponent<engine::Canvas>());
  if (!uiElements) {
    engine::Log::Error("UiManager::OnAwake(): no elements collection is set; no panel can be shown");
    return;
  }
  for (std::size_t i = 0; i < uiElements->panels.size(); ++i) {
    const engine::TemplateRef<BasePanel>& entry = uiElements->panels[i];
    BasePanel* panel = entry.Get();
    if (!panel) {
      engine::Log::Error("UiManager::OnAwake(): entry " + std::to_string(i) + " of " +
                         uiElements->AssetPath() +
                         " is empty; it and the entries after it are not registered");
      return;
    }
    // Dereferencing gives the object's dynamic class, the same key that Key<T>() builds. This
    // exact match is what makes the static_cast<T*> in the header's templates valid.
    const std::type_index key(typeid(*panel));
    if (panelTemplates_.contains(key)) {
      engine::Log::Error("UiManager::OnAwake(): entry " + std::to_string(i) + " of " +
                         uiElements->AssetPath() + " is a second template of " + panel->Type().name +
                         "; it and the entries after it are not registered");
      return;
    }
    panelTemplates_.emplace(key, entry);
  }
}

void UiManager::OnStart() {
  // Read once, so a later resize of the canvas does not reach CanvasSize().
  if (engine::Canvas* canvas = canvas_.Get()) canvasSize_ = canvas->Size();
}

BasePanel* UiManager::Obtain(std::unordered_map<std::type_index, engine::Ref<BasePanel>>& made,
                             std::type_index key, const std::string& className) {
  auto found = made.find(key);
  if (found == made.end()) {
    auto tmpl = panelTemplates_.find(key);
    engine::World* world = Owner().GetWorld();
    if (tmpl != panelTemplates_.end() && world) {
      engine::SceneObject* instance = world->Instantiate(*tmpl->second.Shared(), GetTransform().Position(),
                                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &Owner());
      if (instance) {
        // With no local rotation the screen takes its orientation from the manager, even when the
        // manager itself is turned.
        instance->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        found = made.emplace(key, engine::Ref<BasePanel>(instance->GetComponent<BasePanel>())).first;
      }
    }
  }
  // A destroyed instance keeps its map entry, so it ends here as null and is not made again. A
  // failed instantiation adds no entry, so the next call tries once more.
  BasePanel* panel = found == made.end() ? nullptr : found->second.Get();
  if (!panel) engine::Log::Error("Panel of type " + className + " does not exist in list");
  return panel;
}

BasePanel* UiManager::ShowPanel(std::type_index key, const std::string& className) {
  BasePanel* panel = Obtain(panels_, key, className);
  if (!panel) return nullptr;
  // Hiding comes after Obtain has succeeded, so a failed request leaves the current panel up, and
  // before Show(), so asking for the panel that is already current hides it and ends with it
  // shown.
  if (BasePanel* current = currentPanel_.Get()) current->Hide();
  panel->Show();
  currentPanel_ = engine::Ref<BasePanel>(panel);
  panel->GetTransform().SetSiblingIndex(0);
  return panel;
}

BasePanel* UiManager::ShowOverlay(std::type_index key, const std::string& className) {
  BasePanel* overlay = Obtain(overlays_, key, className);
  if (!overlay) return nullptr;
  overlay->Show();
  return overlay;
}

BasePanel* UiManager::FindOverlay(std::type_index key) const {
  auto found = overlays_.find(key);
  return found == overlays_.end() ? nullptr : found->second.Get();
}

bool UiManager::IsOverlay(const BasePanel* panel) const {
  // A destroyed overlay's reference also yields null, so without this test a null argument could
  // match it and the callers would dereference null.
  if (!panel) return false;
  for (const auto& [key, overlay] : overlays_) {
    if (overlay.Get() == panel) return true;
  }
  return false;
}

void UiManager::HideOverlay(BasePanel* overlay) {
  if (IsOverlay(overlay)) overlay->Hide();
}

void UiManager::HideAllOverlays() {
  for (auto& [key, overlay] : overlays_) {
    if (BasePanel* o = overlay.Get()) o->Hide();
  }
}

void UiManager::PushOverlayToFront(BasePanel* overlay) {
  if (!IsOverlay(overlay)) return;
  engine::Transform& t = overlay->GetTransform();
  const engine::Transform* parent = t.Parent();
  // With four children the last index is 3. A root object is given its own index again, which
  // leaves the order alone.
  t.SetSiblingIndex(parent ? parent->ChildCount() - 1 : t.SiblingIndex());
}

void RegisterUiManagerTypes() {
  engine::TypeRegistry::Register<BasePanel>();
  engine::TypeRegistry::Register<UiElementsCollection>();
  engine::TypeRegistry::Register<UiManager>();
}

}  // namespace Tovik::Base
