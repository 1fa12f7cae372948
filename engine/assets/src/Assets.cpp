/*
 * Turns asset paths into shared objects. A path is normalized into a key and looked up in the
 * cache; on a miss, Resolve maps it to a file under the root, and an importer or FileReader builds
 * the object. JSON assets and templates enter the cache before their content is read, so
 * references that lead back to them end there. Scenes are not cached: their objects are built anew
 * and handed to the world. The importer list and the current cache are shared by the whole
 * process, while the loaded objects belong to one Assets.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <cctype>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "src/FileReader.h"

namespace engine {
namespace {
Assets* currentAssets = nullptr;

std::string Referrer(std::string_view from) {
  return from.empty() ? std::string() : " (referred to from " + std::string(from) + ")";
}

struct Importer {
  std::string extension;  // lower case, with the dot
  const TypeInfo* produces;
  FileImporter import;
};

// A function-local static is built on first use, so importers can be registered even while other
// globals are still being initialized.
std::vector<Importer>& Importers() {
  static std::vector<Importer> importers;
  return importers;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold.
std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// Only the last extension counts, in any letter case: "models/A.v2.GLB" looks for ".glb". The
// pointer goes into the importer list, so a later AddImporter can invalidate it.
const Importer* ImporterFor(const std::string& path) {
  const std::string extension = LowerCase(std::filesystem::path(path).extension().string());
  for (const Importer& importer : Importers()) {
    if (importer.extension == extension) return &importer;
  }
  return nullptr;
}
}  // namespace

// Keeps the address of `produces`, so that TypeInfo must live as long as the registration.
void Assets::AddImporter(std::string extension, const TypeInfo& produces, FileImporter importer) {
  extension = LowerCase(std::move(extension));
  std::erase_if(Importers(), [&](const Importer& i) { return i.extension == extension; });
  Importers().push_back({std::move(extension), &produces, std::move(importer)});
}

// Needs a key for which ImporterFor finds an importer; LoadAsset checks that first. The class is
// compared before the file is touched, so a wrong kind of reference costs no import. Only a
// successful import is cached, so a failed one is tried again at the next request.
std::shared_ptr<Object> Assets::Import(const std::string& key, const TypeInfo& expected,
                                       std::string_view from) {
  const Importer* importer = ImporterFor(key);
  if (!importer->produces->IsA(expected)) {
    Log::Error("Assets::Load(): " + key + " is a " + importer->produces->name + " file, expected a " +
               expected.name + Referrer(from));
    return nullptr;
  }
  auto file = Resolve(key, "Assets::Load()", from);
  if (!file) return nullptr;
  // The overload with an error code does not throw; a path that cannot be examined is reported as
  // not found.
  std::error_code ec;
  if (!std::filesystem::exists(*file, ec)) {
    Log::Error("Assets::Load(): " + key + " not found in " + root_.string() + Referrer(from));
    return nullptr;
  }
  ImportResult result = importer->import(*file, key);
  for (const std::string& warning : result.warnings) Log::Warning("Assets::Load(): " + warning);
  if (!result.asset) {
    Log::Error("Assets::Load(): " + result.error + Referrer(from));
    return nullptr;
  }
  result.asset->SetAssetPath(key);
  assets_.emplace_back(key, result.asset);
  return result.asset;
}

// A second cache does not take over by itself; MakeCurrent does that.
Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {
  if (!currentAssets) currentAssets = this;
}

Assets::~Assets() {
  // A template that refers to itself (an item that is its own result) holds itself through its
  // root; dropping the roots breaks those cycles. Templates still referenced elsewhere read as
  // unloaded from here on.
  for (const auto& t : templates_) t->SetRoot(nullptr);
  if (currentAssets == this) currentAssets = nullptr;
}

Assets* Assets::Current() { return currentAssets; }
void Assets::MakeCurrent() { currentAssets = this; }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view path, std::string_view caller,
                                                     std::string_view from) const {
  std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
  if (relative.empty()) {
    Log::Error(std::string(caller) + ": an empty path names no file inside the assets folder" + Referrer(from));
    return std::nullopt;
  }
  // Normalizing leaves ".." only at the front of a relative path, so testing the first part is
  // enough: "items/../a.json" becomes "a.json" and passes, "items/../../a.json" becomes
  // "../a.json" and is refused. The empty case has returned above, so begin() can be dereferenced.
  bool escapes = relative.is_absolute() || *relative.begin() == "..";
  if (escapes) {
    Log::Error(std::string(caller) + ": \"" + std::string(path) + "\" is not a path inside the assets folder" +
               Referrer(from));
    return std::nullopt;
  }
  return root_ / relative;
}

std::optional<std::string> Assets::ReadAssetFile(const std::string& path, std::string_view caller,
                                               std::string_view from) const {
  auto file = Resolve(path, caller, from);
  if (!file) return std::nullopt;
  std::string text;
  const FileReadResult read = ReadWholeFile(*file, text);
  if (read.status == FileReadStatus::Missing) {
    Log::Error(std::string(caller) + ": " + path + " not found in " + root_.string() + Referrer(from));
    return std::nullopt;
  }
  if (!read) {
    Log::Error(std::string(caller) + ": " + path + " " + read.Describe() + Referrer(from));
    return std::nullopt;
  }
  return text;
}

namespace {
// One body for bytes and text. The empty path is caught before Resolve so that the error can name
// the owner's field. Nothing is cached: each call reads the file again.
template <class Buffer>
std::optional<Buffer> ReadOwnFile(const Assets& assets, std::string_view path, std::string_view caller,
                                  std::string_view owner, std::string_view field) {
  const std::string forOwner = " (for " + std::string(owner) + ")";
  if (path.empty()) {
    Log::Error(std::string(caller) + ": " + std::string(owner) + " names no file in \"" + std::string(field) + "\"");
    return std::nullopt;
  }
  auto file = assets.Resolve(path, caller, "for " + std::string(owner));
  if (!file) return std::nullopt;
  Buffer bytes;
  const FileReadResult read = ReadWholeFile(*file, bytes);
  if (!read) {
    Log::Error(std::string(caller) + ": " + std::string(path) + " " + read.Describe() + forOwner);
    return std::nullopt;
  }
  return bytes;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> Assets::ReadFileBytes(std::string_view path, std::string_view caller,
                                                               std::string_view owner, std::string_view field) const {
  return ReadOwnFile<std::vector<std::uint8_t>>(*this, path, caller, owner, field);
}

std::optional<std::string> Assets::ReadFileText(std::string_view path, std::string_view caller,
                                                std::string_view owner, std::string_view field) const {
  return ReadOwnFile<std::string>(*this, path, caller, owner, field);
}

// The normalized key makes "a/../b.json" and "b.json" share one entry. A cached asset of the wrong
// class is an error, not a reason to load the file again.
std::shared_ptr<Object> Assets::LoadAsset(std::string_view path, const TypeInfo& expected, std::string_view from) {
  const std::string key = std::filesystem::path(path).lexically_normal().generic_string();
  for (const auto& [cachedPath, asset] : assets_) {
    if (cachedPath != key) continue;
    if (asset->Type().IsA(expected)) return asset;
    Log::Error("Assets::Load(): " + key + " is a " + asset->Type().name + ", expected a " + expected.name +
               Referrer(from));
    return nullptr;
  }
  if (ImporterFor(key)) return Import(key, expected, from);
  auto text = ReadAssetFile(key, "Assets::Load()", from);
  if (!text) return nullptr;
  FileReader reader(*this, "Assets::Load()", key);
  // A data asset file contains no scene objects, so a reference by id would have nothing to point
  // to.
  reader.AllowObjectReferences(false);
  Json json;
  if (!reader.Parse(*text, json)) return nullptr;
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    reader.Error("expected a data asset {\"type\": name, ...}");
    return nullptr;
  }
  const std::string typeName = json["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // Puts "type" into the JSON path of the errors below; it is popped before the fields are read,
  // or their messages would carry it too.
  reader.Push("type");
  if (!type || type->kind != TypeKind::DataAsset || !type->create) {
    reader.Error("unknown data asset type \"" + typeName + "\"");
    return nullptr;
  }
  if (!type->IsA(expected)) {
    reader.Error("a " + typeName + " where a " + expected.name + " is expected" + Referrer(from));
    return nullptr;
  }
  reader.Pop();
  // The local shared_ptr keeps the asset reachable while nested loads add to assets_, which may
  // move its elements. The casts to DataAsset hold because the type's kind was checked above.
  std::shared_ptr<Object> asset(type->create().release());
  static_cast<DataAsset&>(*asset).SetAssetPath(key);
  // In the cache before its fields are read, so that assets referring to each other find it.
  assets_.emplace_back(key, asset);
  // "type" has been used already and is no field, hence the exclusion. When A refers to B and B
  // back to A, B finds A in the cache with its fields still incomplete, and B's OnLoad runs before
  // A's. OnLoad can therefore count on its own fields, but not on those of an asset in such a
  // cycle.
  reader.ReadFields(json, *asset, *type, {"type"});
  static_cast<DataAsset&>(*asset).OnLoad();
  return asset;
}

namespace {
constexpr const char* kTemplateCaller = "Assets::LoadTemplate()";
std::string TemplateKey(std::string_view path) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}
}  // namespace

// Also returns templates that have not been read yet; the caller decides whether to ask for the
// root.
std::shared_ptr<Template> Assets::CachedTemplate(const std::string& key) const {
  for (const auto& t : templates_) {
    if (t->Path() == key) return t;
  }
  return nullptr;
}

std::unique_ptr<SceneObject> Assets::ReadTemplate(const std::string& key, std::string_view from) {
  auto text = ReadAssetFile(key, kTemplateCaller, from);
  if (!text) return nullptr;
  FileReader reader(*this, kTemplateCaller, key);
  Json json;
  if (!reader.Parse(*text, json)) return nullptr;
  std::unique_ptr<SceneObject> root = reader.ReadObject(json);
  // Comes after the whole hierarchy is read, since a reference may name an object further down the
  // file.
  reader.ResolveReferences();
  return root;
}

std::shared_ptr<Template> Assets::LoadTemplate(std::string_view path, std::string_view from) {
  const std::string key = TemplateKey(path);
  if (auto cached = CachedTemplate(key)) {
    cached->Root();  // a deferred one is read now
    return cached;
  }
  // In the cache while it loads, so that a template referring to itself gets itself.
  auto loaded = std::make_shared<Template>(key);
  templates_.push_back(loaded);
  // On failure the entry is taken out again, so the next call retries the file. Whoever picked up
  // the template in the meantime keeps one without a root.
  std::unique_ptr<SceneObject> root = ReadTemplate(key, from);
  if (!root) {
    std::erase(templates_, loaded);
    return nullptr;
  }
  loaded->SetRoot(std::move(root));
  return loaded;
}

// Only the file's existence is checked here; errors in its content appear when the root is first
// asked for. `from` is copied into the reader function because the view may be gone by then.
std::shared_ptr<Template> Assets::LoadTemplateLater(std::string_view path, std::string_view from) {
  const std::string key = TemplateKey(path);
  if (auto cached = CachedTemplate(key)) return cached;
  auto file = Resolve(key, kTemplateCaller, from);
  if (!file) return nullptr;
  std::error_code ec;
  if (!std::filesystem::exists(*file, ec)) {
    Log::Error(std::string(kTemplateCaller) + ": " + key + " not found in " + root_.string() + Referrer(from));
    return nullptr;
  }
  // Read from this cache when first used, if the cache is still there; a file that fails to read
  // then leaves the template without a root, its errors logged once.
  auto later = std::make_shared<Template>(
      key, [this, alive = std::weak_ptr<const int>(alive_), key, from = std::string(from)] {
        return alive.expired() ? nullptr : ReadTemplate(key, from);
      });
  // Cached at once, so a later LoadTemplate for this path gets the same object and triggers its
  // reading.
  templates_.push_back(later);
  return later;
}

std::vector<std::unique_ptr<SceneObject>> Assets::ReadObjects(std::string_view text, std::string_view label,
                                                              bool sceneFile) {
  std::vector<std::unique_ptr<SceneObject>> roots;
  FileReader reader(*this, sceneFile ? "Assets::LoadScene()" : "Assets::LoadTemplate()", std::string(label));
  Json json;
  if (!reader.Parse(text, json)) return roots;
  if (!sceneFile) {
    if (auto root = reader.ReadObject(json)) roots.push_back(std::move(root));
  } else if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
    reader.Error("expected a scene {\"objects\": [...]}");
  } else {
    reader.Push("objects");
    const Json& objects = json["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // The index becomes part of the JSON path in messages. A root that cannot be read is left
      // out and the others still load.
      reader.Push(i);
      if (auto root = reader.ReadObject(objects[i])) roots.push_back(std::move(root));
      reader.Pop();
    }
    reader.Pop();
  }
  // Runs once after all roots, so that an object can refer to one under another root.
  reader.ResolveReferences();
  return roots;
}

bool Assets::LoadScene(World& world, std::string_view name, bool additive) {
  const std::string path = "scenes/" + std::string(name) + ".json";
  auto file = Resolve(path, "Assets::LoadScene()");
  if (!file) return false;
  std::string contents;
  const FileReadResult read = ReadWholeFile(*file, contents);
  if (read.status == FileReadStatus::Missing) {
    Log::Error("Assets::LoadScene(): scene \"" + std::string(name) + "\" not found (no " + path + " in " +
               root_.string() + ")");
    return false;
  }
  if (!read) {
    Log::Error("Assets::LoadScene(): " + path + " " + read.Describe());
    return false;
  }
  // Parsed here only to detect broken JSON: ReadObjects, which parses the text again, returns the
  // same empty list for a failed parse as for a scene without objects. Returning early keeps the
  // loaded scenes in place.
  FileReader probe(*this, "Assets::LoadScene()", path);
  Json json;
  if (!probe.Parse(contents, json)) return false;
  world.AddScene(std::string(name), ReadObjects(contents, path, true), !additive);
  return true;
}

std::vector<std::shared_ptr<Template>> Assets::LoadedTemplates() const {
  std::vector<std::shared_ptr<Template>> loaded;
  for (const auto& t : templates_) {
    if (t->Root()) loaded.push_back(t);
  }
  return loaded;
}

// Loading a path again after this reads the file anew and makes a second object, distinct from one
// that is still held elsewhere.
void Assets::Clear() {
  assets_.clear();
  templates_.clear();
}

}  // namespace engine
