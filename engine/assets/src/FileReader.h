// Reads one asset file: the ReadContext that field readers talk to, the object and component
// entries of hierarchy files, and the references by id that are resolved once the file is read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Assets;

class FileReader final : public ReadContext {
 public:
  /// `function` and `file` name the load in messages ("Assets::LoadScene()", "scenes/Main.json").
  FileReader(Assets& assets, std::string function, std::string file);

  /// Parses the text; logs and returns false when it is not valid JSON.
  bool Parse(std::string_view text, Json& out);

  /// One object entry with its components and children, detached; null when it is not an object.
  std::unique_ptr<SceneObject> ReadObject(const Json& entry);
  /// Reads the fields of `target` (of class `type`) from an entry, skipping the keys in `skip`.
  void ReadFields(const Json& entry, Object& target, const TypeInfo& type, std::initializer_list<std::string_view> skip);
  /// Resolves the references asked for while reading, then runs the checks that waited for them
  /// (and resolves what those ask for in turn); call once the whole file is read.
  void ResolveReferences();

  void Error(std::string_view what) override;
  void Warning(std::string_view what) override;
  void Push(std::string_view key) override;
  void Push(std::size_t index) override;
  void Pop() override;
  void ResolveRef(const Json& id, const TypeInfo& expected, std::function<void(Object*)> assign) override;
  void AfterReferences(std::function<void(ReadContext&)> check) override;
  std::shared_ptr<Object> LoadAsset(std::string_view path, const TypeInfo& expected) override;
  std::shared_ptr<Template> LoadTemplate(std::string_view path) override;
  std::shared_ptr<Template> LoadTemplateLater(std::string_view path) override;

  /// Whether references by id are allowed (not in data assets, which have no objects).
  void AllowObjectReferences(bool allow) { allowRefs_ = allow; }

 private:
  std::string Where() const;
  void RegisterId(const Json& id, Object& target);
  void ReadComponents(const Json& list, SceneObject& object);

  struct PendingRef {
    std::string id;
    const TypeInfo* expected;
    std::function<void(Object*)> assign;
    std::vector<std::string> path;
  };
  struct PendingCheck {
    std::function<void(ReadContext&)> check;
    std::vector<std::string> path;
  };

  Assets& assets_;
  std::string function_;
  std::string file_;
  std::vector<std::string> path_;
  std::unordered_map<std::string, Ref<Object>> ids_;
  std::vector<PendingRef> pending_;
  std::vector<PendingCheck> checks_;
  bool allowRefs_ = true;
};

}  // namespace engine
