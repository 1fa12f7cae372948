// UiManager: shows and hides the screens of the user interface by their class.
//
// It sits on the scene object that carries the UI canvas. A *panel* is a full screen of which one
// is current: ShowPanel<T>() hides the current panel, shows the panel of class T and moves it to
// the first place among the manager's children, so it is drawn beneath everything else. An
// *overlay* is shown on top of what is there, any number at a time: ShowOverlay<T>() shows it and
// changes no order; a newly made one is the manager's last child and so drawn over the rest.
// Screens come from the templates of `uiElements`, registered once when the manager is created
// (keyed by the exact class of each template's BasePanel; lookups use exactly T, so a template
// of a derived class is not found for its base). The first time a class is shown as a panel (or
// as an overlay) its template is instantiated as a child of the manager, at the manager's
// position with no rotation, and reused for the rest of the run; a class shown both ways has two
// instances. The manager owns them and never destroys one.
//
// Failures: a class with no template (or whose instance was destroyed) logs
// "Panel of type <full class name> does not exist in list" and returns null, changing nothing.
// An empty entry or a second template of one class stops the registration there, with an error:
// the templates before it stay registered. Operations on a class never shown as an overlay do
// nothing. The manager is a Singleton (it and its screens survive scene loads). Main thread only.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "base/singletons/Singleton.h"
#include "base/ui/BasePanel.h"
#include "base/ui/UiElementsCollection.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace Tovik::Base {

class UiManager : public Singleton<UiManager> {
  M3D_TYPE(UiManager, Singleton<UiManager>)

 public:
  static void Describe(engine::TypeBuilder<UiManager>& type);

  std::shared_ptr<UiElementsCollection> uiElements;

  /// The canvas on the manager's own object (taken when the manager is created), or null.
  engine::Canvas* Canvas() const;
  /// The camera that draws the canvas (its world camera), read at each call; null for an overlay.
  engine::Camera* Camera() const;
  /// The canvas's size in canvas units, taken before the manager's first frame; (0, 0) until then.
  glm::vec2 CanvasSize() const { return canvasSize_; }

  /// Shows the panel of class T as the current panel; null (with an error) when T has no template.
  template <class T>
  T* ShowPanel() {
    return static_cast<T*>(ShowPanel(Key<T>(), ClassName<T>()));
  }
  /// Shows the overlay of class T over what is there; null (with an error) when T has no template.
  template <class T>
  T* ShowOverlay() {
    return static_cast<T*>(ShowOverlay(Key<T>(), ClassName<T>()));
  }
  /// Hides the overlay of class T if one was made.
  template <class T>
  void HideOverlay() {
    if (BasePanel* overlay = FindOverlay(Key<T>())) overlay->Hide();
  }
  /// Hides `overlay` if it is one of the overlays; any other panel is left alone.
  void HideOverlay(BasePanel* overlay);
  /// Hides every overlay made so far, shown or not; the current panel is not touched.
  void HideAllOverlays();
  /// Moves the overlay of class T, if one was made, to the last place among its siblings.
  template <class T>
  void PushOverlayToFront() {
    PushOverlayToFront(FindOverlay(Key<T>()));
  }
  /// The same for the given instance, if it is one of the overlays.
  void PushOverlayToFront(BasePanel* overlay);
  /// The overlay of class T if one was made (shown or hidden), else null.
  template <class T>
  T* GetOverlay() const {
    return static_cast<T*>(FindOverlay(Key<T>()));
  }
  /// True when an overlay of class T exists and its own object's active flag is set.
  template <class T>
  bool IsOverlayActive() const {
    BasePanel* overlay = FindOverlay(Key<T>());
    return overlay && overlay->Owner().ActiveSelf();
  }
  /// The panel last shown by ShowPanel, or null.
  BasePanel* GetCurrentPanel() const { return currentPanel_.Get(); }
  /// The current panel if it is a T or derived from T, else null.
  template <class T>
  T* GetCurrentPanelAs() const {
    return dynamic_cast<T*>(currentPanel_.Get());
  }
  /// True, with `panel` set, when the current panel's exact class is T; else false and null.
  template <class T>
  bool TryGetCurrentPanel(T*& panel) const {
    BasePanel* current = currentPanel_.Get();
    panel = current && std::type_index(typeid(*current)) == Key<T>() ? static_cast<T*>(current) : nullptr;
    return panel != nullptr;
  }

  /// The full C++ name of a class, as the error texts give it ("Tovik::Base::BasePanel").
  template <class T>
  static std::string ClassName() {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : typeid(T).name();
    std::free(name);
    return result;
  }

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  template <class T>
  static std::type_index Key() {
    static_assert(std::is_base_of_v<BasePanel, T>, "screens derive from BasePanel");
    return std::type_index(typeid(T));
  }

  BasePanel* ShowPanel(std::type_index key, const std::string& className);
  BasePanel* ShowOverlay(std::type_index key, const std::string& className);
  /// The instance of `key` in `made`, instantiated from its template on first use; null when
  /// there is no template or the instance was destroyed (with the error).
  BasePanel* Obtain(std::unordered_map<std::type_index, engine::Ref<BasePanel>>& made, std::type_index key,
                    const std::string& className);
  BasePanel* FindOverlay(std::type_index key) const;
  bool IsOverlay(const BasePanel* panel) const;

  std::unordered_map<std::type_index, engine::TemplateRef<BasePanel>> panelTemplates_;
  std::unordered_map<std::type_index, engine::Ref<BasePanel>> panels_;
  std::unordered_map<std::type_index, engine::Ref<BasePanel>> overlays_;
  engine::Ref<BasePanel> currentPanel_;
  engine::Ref<engine::Canvas> canvas_;
  glm::vec2 canvasSize_{0.0f};
};

/// Registers BasePanel, UiElementsCollection and UiManager with the field registry.
void RegisterUiManagerTypes();

}  // namespace Tovik::Base
