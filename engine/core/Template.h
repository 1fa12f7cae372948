// Templates: object hierarchies loaded from a file, to be instantiated.
//
// A template is loaded once per path into a hierarchy of scene objects that belongs to no scene:
// its components get no callbacks, code may inspect it, and World::Instantiate copies it.
// TemplateRef<T> is a field type that names a template by path; when T is a component class, Get()
// gives the T on the template's root (so a field can say "a template of an item").
// A template may also be deferred: its file is known to exist but is read the first time its root
// is asked for. DeferredTemplateRef<T> names one, for long lists of which a run uses a few (the
// levels); errors in its file are then logged, naming it, when it is first used.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Template {
 public:
  /// Reads a deferred template's file: its root, or null with the errors logged.
  using Reader = std::function<std::unique_ptr<SceneObject>()>;

  explicit Template(std::string path, std::unique_ptr<SceneObject> root = nullptr);
  /// A template whose root `read` makes when it is first asked for.
  Template(std::string path, Reader read);
  ~Template();
  const std::string& Path() const { return path_; }
  /// The root object, read first if the template is deferred; null while the template is still
  /// being read (a template that refers to itself sees itself in that state) or when reading it
  /// failed.
  SceneObject* Root() const;
  /// Whether the root has been read (or given).
  bool IsRead() const { return !read_; }
  /// Sets the root; a deferred template is no longer read.
  void SetRoot(std::unique_ptr<SceneObject> root);

 private:
  std::string path_;
  mutable std::unique_ptr<SceneObject> root_;
  mutable Reader read_;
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

/// A TemplateRef read as a deferred template: loading the file that names it only checks that the
/// template's file exists; the template is read by the first Get(). A root without a T reads as
/// null, as for TemplateRef.
template <class T = SceneObject>
class DeferredTemplateRef : public TemplateRef<T> {
 public:
  using TemplateRef<T>::TemplateRef;
};

template <class T>
struct FieldTraits<DeferredTemplateRef<T>> {
  static void Read(const Json& j, DeferredTemplateRef<T>& v, ReadContext& c) {
    if (json::IsNull(j)) {
      v = {};
      return;
    }
    std::string path;
    if (!json::ReadString(j, path, c)) return;
    auto found = c.LoadTemplateLater(path);
    v = found ? DeferredTemplateRef<T>(std::move(found)) : DeferredTemplateRef<T>();
  }
  static void Write(Json& j, const DeferredTemplateRef<T>& v) { json::WriteTemplatePath(j, v.Shared().get()); }
  static void Copy(const DeferredTemplateRef<T>& from, DeferredTemplateRef<T>& to, CopyContext&) { to = from; }
};

}  // namespace engine
