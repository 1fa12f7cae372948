// Templates: object hierarchies loaded from a file, to be instantiated.
//
// A template is loaded once per path into a hierarchy of scene objects that belongs to no scene:
// its components get no callbacks, code may inspect it, and World::Instantiate copies it.
// TemplateRef<T> is a field type that names a template by path; when T is a component class, Get()
// gives the T on the template's root (so a field can say "a template of an item").
#pragma once

#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Template {
 public:
  explicit Template(std::string path, std::unique_ptr<SceneObject> root = nullptr);
  ~Template();
  const std::string& Path() const { return path_; }
  /// The root object; null while the template is still being loaded (a template that refers to
  /// itself sees itself in that state).
  SceneObject* Root() const { return root_.get(); }
  void SetRoot(std::unique_ptr<SceneObject> root) { root_ = std::move(root); }

 private:
  std::string path_;
  std::unique_ptr<SceneObject> root_;
};

template <class T = SceneObject>
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::shared_ptr<Template> t) : template_(std::move(t)) {}

  const std::shared_ptr<Template>& Shared() const { return template_; }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const TemplateRef& other) const { return template_ == other.template_; }

  /// The template's root object, or the T on it; null when unset or when the root has no T.
  T* Get() const {
    SceneObject* root = template_ ? template_->Root() : nullptr;
    if (!root) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      return root;
    } else {
      return root->GetComponent<T>();
    }
  }
  T* operator->() const { return Get(); }

 private:
  std::shared_ptr<Template> template_;
};

namespace json {
void WriteTemplatePath(Json& j, const Template* t);
}

template <class T>
struct FieldTraits<TemplateRef<T>> {
  static void Read(const Json& j, TemplateRef<T>& v, ReadContext& c) {
    if (json::IsNull(j)) {
      v = {};
      return;
    }
    std::string path;
    if (!json::ReadString(j, path, c)) return;
    auto loaded = c.LoadTemplate(path);
    if (!loaded) return;
    v = TemplateRef<T>(std::move(loaded));
    // A template still being loaded (one that refers to itself) is checked when it is used.
    if (v.Shared()->Root() && !v.Get()) {
      c.Error("template " + path + " has no " + TypeOf<T>().name + " on its root");
      v = {};
    }
  }
  static void Write(Json& j, const TemplateRef<T>& v) { json::WriteTemplatePath(j, v.Shared().get()); }
  static void Copy(const TemplateRef<T>& from, TemplateRef<T>& to, CopyContext&) { to = from; }
};

}  // namespace engine
