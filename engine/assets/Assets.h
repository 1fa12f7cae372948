// The asset cache: data assets, templates and scenes, loaded from JSON files under one folder.
//
// Files:
//   data asset  {"type": "Variables", "<field>": value, ...}
//   template    one object (below), the root of the hierarchy
//   scene       {"objects": [object, ...]}            at scenes/<Name>.json
//   object      {"id": 1, "name": "Crate", "layer": 10, "active": true,
//                "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//                "template": "items/crate.json",   (optional: start as a copy of that template, then
//                                                   apply the keys below on top of it)
//                "components": [{"type": "RigidBody", "id": 2, "<field>": value, ...}],
//                "children": [object, ...]}
// A component entry whose type the object already has from its template overrides that
// component's fields instead of adding one. References: to a data asset or a template by its path
// relative to the assets folder; to an object or component of the same file by {"ref": id}.
//
// Files of other formats (models) load through importers chosen by the file's extension; what an
// importer makes is cached and shared like any data asset.
//
// Each path is loaded once and shared. A load error names the function, the file, the JSON path and
// what was expected; the load goes on where it safely can (a bad field keeps its default, an
// unknown component is left out, a dangling reference stays empty) and a file that cannot be read
// or parsed gives null. Nothing here throws. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

/// What an importer made of a file: the asset, or null and the reason; warnings either way. The
/// texts name the file by its asset path and the place in it ("models/a.glb: accessors[3]: ...").
struct ImportResult {
  std::shared_ptr<DataAsset> asset;
  std::string error;
  std::vector<std::string> warnings;
};

/// Reads the file at `file` (which exists) whose asset path is `assetPath`. Must not throw.
using FileImporter =
    std::function<ImportResult(const std::filesystem::path& file, const std::string& assetPath)>;

class Assets {
 public:
  /// Files whose name ends in `extension` (".glb", any letter case) load through `importer`, which
  /// makes assets of class `produces`. For every cache; a second call for the extension replaces it.
  static void AddImporter(std::string extension, const TypeInfo& produces, FileImporter importer);

  /// A cache over the folder `root`; the first one made becomes the current one.
  explicit Assets(std::filesystem::path root);
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  /// The cache that game code loads through (null when there is none).
  static Assets* Current();
  void MakeCurrent();

  const std::filesystem::path& Root() const { return root_; }

  /// The data asset at `path`, of class T or derived; null (with an error) when it cannot be had.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAsset(path, TypeOf<T>()));
  }
  /// `from` names the place that refers to the asset, for the messages ("scenes/Main.json at /x").
  std::shared_ptr<Object> LoadAsset(std::string_view path, const TypeInfo& expected, std::string_view from = {});
  /// The template at `path`; null (with an error) when it cannot be read.
  std::shared_ptr<Template> LoadTemplate(std::string_view path, std::string_view from = {});
  /// The template at `path`, deferred: read (with its errors logged) when its root is first asked
  /// for, unless it is loaded already. Null (with an error) when there is no such file.
  std::shared_ptr<Template> LoadTemplateLater(std::string_view path, std::string_view from = {});
  /// Reads scenes/<name>.json and adds it to the world (replacing the loaded scenes unless
  /// `additive`). False (with an error) when the file is missing or not valid JSON.
  bool LoadScene(World& world, std::string_view name, bool additive = false);
  /// Reads a hierarchy file's objects from a JSON text (for tests and tools); `label` names it in
  /// messages. With `sceneFile`, the text is a scene ({"objects": [...]}), else one object.
  std::vector<std::unique_ptr<SceneObject>> ReadObjects(std::string_view text, std::string_view label,
                                                        bool sceneFile);

  /// Every loaded data asset of class T (or derived), in load order.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadedAssets() const;
  /// Every loaded template, in load order.
  std::vector<std::shared_ptr<Template>> LoadedTemplates() const;
  /// Drops the cache's hold on everything loaded (what others still hold stays alive).
  void Clear();

  /// The file for an asset path, or nothing (with an error naming `caller`) when the path is
  /// empty, absolute or climbs out of the assets folder.
  /// `from` names the place that refers to the path, for the message.
  std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view caller,
                                               std::string_view from = {}) const;

  /// The whole content of the file at an asset path that `owner` (an asset's path) names in its
  /// field `field`, or nothing with one error: "<caller>: <path> not found (for <owner>)", "... is
  /// a folder or a device, not a file ...", or "<owner> names no file in \"<field>\"" when the path
  /// is empty. Used by the assets that read a file of their own (fonts, pictures, shaders, models,
  /// sounds).
  std::optional<std::vector<std::uint8_t>> ReadFileBytes(std::string_view path, std::string_view caller,
                                                         std::string_view owner, std::string_view field) const;
  std::optional<std::string> ReadFileText(std::string_view path, std::string_view caller, std::string_view owner,
                                          std::string_view field) const;

 private:
  /// Loads `key` through the importer of its extension and caches it; null (with an error) on failure.
  std::shared_ptr<Object> Import(const std::string& key, const TypeInfo& expected, std::string_view from);
  /// The text of an asset file, or nothing (with an error naming `caller` and the referrer).
  std::optional<std::string> ReadAssetFile(const std::string& path, std::string_view caller,
                                           std::string_view from) const;

  std::shared_ptr<Template> CachedTemplate(const std::string& key) const;
  /// A template file's root object, or null (with the errors logged).
  std::unique_ptr<SceneObject> ReadTemplate(const std::string& key, std::string_view from);

  std::filesystem::path root_;
  std::vector<std::pair<std::string, std::shared_ptr<Object>>> assets_;
  std::vector<std::shared_ptr<Template>> templates_;
  // Deferred templates read through this cache only while it lives: they hold a weak view of this.
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

template <class T>
std::vector<std::shared_ptr<T>> Assets::LoadedAssets() const {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& [path, asset] : assets_) {
    if (auto typed = std::dynamic_pointer_cast<T>(asset)) found.push_back(typed);
  }
  return found;
}

/// Every object of class T: components of the world's loaded scenes, active or not, then the
/// components of loaded templates, then loaded data assets.
template <class T>
std::vector<T*> FindAllIncludingAssets(const World& world, const Assets& assets) {
  std::vector<T*> found;
  if constexpr (std::is_base_of_v<Component, T>) {
    found = world.FindComponents<T>(FindMode::IncludeInactive);
    for (const auto& t : assets.LoadedTemplates()) {
      if (t->Root()) {
        for (T* c : t->Root()->template GetComponentsInChildren<T>(true)) found.push_back(c);
      }
    }
  } else {
    for (const auto& a : assets.template LoadedAssets<T>()) found.push_back(a.get());
  }
  return found;
}

}  // namespace engine
