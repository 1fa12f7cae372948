/*
 * Builds live scene objects from the parsed JSON of one asset file, in two phases. ReadObject
 * recurses through the hierarchy, passing component entries to ReadComponents and their fields to
 * ReadFields; ids are recorded in ids_ on the way, while references are only queued with the path
 * they were met at. ResolveReferences then matches the queue against the ids, so an entry may
 * refer to one further down the file. Steps into the JSON are Push and Pop pairs that must
 * balance, since path_ places every later message.
 */
#include "src/FileReader.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Clone.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

// Gives numbers and strings one key space: 7 and "7" are the same id. An empty result means no
// usable id, which covers fractions, booleans, null and the empty string.
std::string IdKey(const Json& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer() || id.is_number_unsigned()) return std::to_string(id.get<std::int64_t>());
  return {};
}

// JSON Pointer escapes, so that paths read as they would be looked up.
std::string Escape(std::string_view key) {
  // The tilde is escaped too, so that different keys stay different: "a/b" becomes "a~1b", while a
  // key spelled "a~1b" becomes "a~01b".
  std::string out;
  for (char ch : key) {
    if (ch == '~') {
      out += "~0";
    } else if (ch == '/') {
      out += "~1";
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

FileReader::FileReader(Assets& assets, std::string function, std::string file)
    : assets_(assets), function_(std::move(function)), file_(std::move(file)) {}

// Joins the steps into a path such as /objects/2/components/0. The parts were escaped by Push, so
// a slash here is always a separator.
std::string FileReader::Where() const {
  std::string pointer;
  for (const std::string& p : path_) pointer += "/" + p;
  return pointer.empty() ? "/" : pointer;
}

void FileReader::Error(std::string_view what) {
  Log::Error(function_ + ": " + file_ + " at " + Where() + ": " + std::string(what));
}

void FileReader::Warning(std::string_view what) {
  Log::Warning(function_ + ": " + file_ + " at " + Where() + ": " + std::string(what));
}

void FileReader::Push(std::string_view key) { path_.push_back(Escape(key)); }
void FileReader::Push(std::size_t index) { path_.push_back(std::to_string(index)); }
void FileReader::Pop() { path_.pop_back(); }

bool FileReader::Parse(std::string_view text, Json& out) {
  JsonError error;
  if (ParseJson(text, out, error)) return true;
  Log::Error(function_ + ": " + file_ + " is not valid JSON: " + error.Describe());
  return false;
}

// Objects and components share one id map, so a component cannot reuse an object's id. The first
// holder keeps a duplicated id, and the later one is reported and stays unregistered.
void FileReader::RegisterId(const Json& id, Object& target) {
  std::string key = IdKey(id);
  if (key.empty()) {
    Error("expected an id (a number or a string)");
    return;
  }
  if (ids_.count(key)) {
    Error("id " + key + " is used twice in this file");
    return;
  }
  ids_[key] = Ref<Object>(&target);
}

// Only an entry that is not a JSON object gives null. A bad template or a bad key is reported and
// reading goes on, so one run shows as many errors as possible.
std::unique_ptr<SceneObject> FileReader::ReadObject(const Json& entry) {
  if (!entry.is_object()) {
    Error("expected an object entry {\"name\": ..., \"components\": [...]}");
    return nullptr;
  }
  std::unique_ptr<SceneObject> object;
  // Looked up before the loop, wherever it stands in the entry, because the other keys override
  // what the template brings.
  if (auto it = entry.find("template"); it != entry.end()) {
    Push("template");
    std::string path;
    if (json::ReadString(*it, path, *this)) {
      std::shared_ptr<Template> base = LoadTemplate(path);
      if (base && base->Root()) {
        // Works on a clone, so the overrides below do not reach the shared template.
        object = CloneHierarchy(*base->Root());
      } else if (base) {
        Error("template " + path + " contains itself");
      }
    }
    Pop();
  }
  // The name is read with the other keys below, where a name that is not a string is reported.
  if (!object) object = std::make_unique<SceneObject>("SceneObject");

  Transform& t = object->GetTransform();
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    Push(key);
    if (key == "name") {
      std::string name;
      if (json::ReadString(value, name, *this)) object->SetName(name);
    } else if (key == "id") {
      RegisterId(value, *object);
    } else if (key == "layer") {
      // Like the keys below, starts from the object's present value, so whatever the read leaves
      // unwritten keeps the template's or the default setting. A layer of 32 is reported and the
      // old one stays.
      int layer = object->Layer();
      FieldTraits<int>::Read(value, layer, *this);
      if (layer < 0 || layer > 31) {
        Error("layer " + std::to_string(layer) + " is outside 0 to 31");
      } else {
        object->SetLayer(layer);
      }
    } else if (key == "active") {
      bool active = object->ActiveSelf();
      FieldTraits<bool>::Read(value, active, *this);
      object->SetActive(active);
    } else if (key == "position") {
      glm::vec3 p = t.LocalPosition();
      FieldTraits<glm::vec3>::Read(value, p, *this);
      t.SetLocalPosition(p);
    } else if (key == "rotation") {
      glm::quat r = t.LocalRotation();
      FieldTraits<glm::quat>::Read(value, r, *this);
      t.SetLocalRotation(r);
    } else if (key == "scale") {
      glm::vec3 s = t.LocalScale();
      FieldTraits<glm::vec3>::Read(value, s, *this);
      t.SetLocalScale(s);
    } else if (key == "components") {
      ReadComponents(value, *object);
    } else if (key == "children") {
      if (!value.is_array()) {
        Error("expected an array of objects");
      } else {
        for (std::size_t i = 0; i < value.size(); ++i) {
          Push(i);
          // Children are added beside those the template brought, not matched with them. A null
          // child has been reported already, and its siblings still load.
          if (auto child = ReadObject(value[i])) object->AddChild(std::move(child));
          Pop();
        }
      }
    } else if (key != "template") {
      Warning("unknown key of an object entry; ignored");
    }
    Pop();
  }
  return object;
}

// Entries fill in components the object already has before new ones are made. With two components
// of a class from the template and three entries of it, the first two entries go to those two in
// order and the third adds one.
void FileReader::ReadComponents(const Json& list, SceneObject& object) {
  if (!list.is_array()) {
    Error("expected an array of components");
    return;
  }
  // Components that came from a template, each matched at most once by an entry of its class.
  std::vector<Component*> inherited;
  for (const auto& c : object.Components()) inherited.push_back(c.get());

  for (std::size_t i = 0; i < list.size(); ++i) {
    Push(i);
    const Json& entry = list[i];
    // The key is checked first because operator[] on a const Json must not be given a missing key.
    const Json* typeName = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
    if (!typeName || !typeName->is_string()) {
      Error("expected a component entry {\"type\": name, ...}");
      Pop();
      continue;
    }
    Push("type");
    const std::string name = typeName->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) {
      Error("unknown component type \"" + name + "\"");
    } else if (type->kind != TypeKind::Component || !type->create) {
      Error("\"" + name + "\" is not a component class that can be made");
      // Cleared rather than skipping ahead with continue, so both Pops below still run.
      type = nullptr;
    }
    Pop();
    if (type) {
      Component* component = nullptr;
      // Compares the exact class, not IsA: an entry for a base class does not take over a
      // component of a derived one.
      auto match = std::find_if(inherited.begin(), inherited.end(), [type](Component* c) { return &c->Type() == type; });
      if (match != inherited.end()) {
        component = *match;
        inherited.erase(match);
      } else {
        // Everything from this index on is new. If two components existed and the call adds the
        // requested one plus one it requires, indices 2 and 3 are scanned and the required one
        // becomes available for matching.
        const std::size_t before = object.Components().size();
        component = object.AddComponent(*type);
        // Components it required were added with it; a later entry of their type fills them in.
        for (std::size_t i = before; i < object.Components().size(); ++i) {
          if (object.Components()[i].get() != component) inherited.push_back(object.Components()[i].get());
        }
      }
      if (component) {
        if (auto id = entry.find("id"); id != entry.end()) {
          Push("id");
          RegisterId(*id, *component);
          Pop();
        }
        ReadFields(entry, *component, *type, {"type", "id"});
      }
    }
    Pop();
  }
}

// Touches only the fields named in the entry; the others keep their template or default values.
// Unknown keys cost a warning, not the load.
void FileReader::ReadFields(const Json& entry, Object& target, const TypeInfo& type,
                            std::initializer_list<std::string_view> skip) {
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    Push(key);
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      Warning("unknown field of " + type.name + "; ignored");
    } else {
      // The address is untyped, so the field's own read and clamp must agree on what lies there.
      // Clamping follows the read and works in place.
      void* address = field->access(&target);
      field->ops.read(it.value(), address, *this);
      if (field->clamp && field->clamp(address)) Warning("value out of range; clamped");
    }
    Pop();
  }
}

// Only queues the request; assign runs in ResolveReferences, and not at all if no fitting target
// is found. The reference must be an object with the single key "ref", so {"ref": 7, "x": 1} is
// refused. The address of expected is kept, so it must outlive the queue.
void FileReader::ResolveRef(const Json& id, const TypeInfo& expected, std::function<void(Object*)> assign) {
  if (!allowRefs_) {
    Error("a data asset cannot refer to objects by id");
    return;
  }
  const Json* key = id.is_object() && id.size() == 1 && id.contains("ref") ? &id["ref"] : nullptr;
  if (!key || IdKey(*key).empty()) {
    Error("expected a reference {\"ref\": id}");
    return;
  }
  pending_.push_back({IdKey(*key), &expected, std::move(assign), path_});
}

void FileReader::AfterReferences(std::function<void(ReadContext&)> check) {
  checks_.push_back({std::move(check), path_});
}

// Works in rounds: all queued assignments first, then the checks, which can therefore rely on
// references that resolved. Requests made by a check go to the next round, and the loop ends when
// a round adds none.
void FileReader::ResolveReferences() {
  const std::vector<std::string> readingAt = path_;
  // Assignments and checks run at the place they were asked from; a check may ask for more.
  while (!pending_.empty() || !checks_.empty()) {
    // Taken out of the member first, because a callback may queue more and would otherwise grow
    // the vector being walked.
    std::vector<PendingRef> refs = std::move(pending_);
    pending_.clear();
    for (PendingRef& ref : refs) {
      path_ = ref.path;
      auto it = ids_.find(ref.id);
      Object* target = it == ids_.end() ? nullptr : it->second.Get();
      if (!target) {
        Error("no object or component with id " + ref.id + " in this file");
        continue;
      }
      // The target itself is tried before its components, so a field that expects a SceneObject
      // gets the object.
      if (target->Type().IsA(*ref.expected)) {
        ref.assign(target);
        continue;
      }
      // An object stands for its first component of the expected class.
      Object* component = nullptr;
      if (auto* object = dynamic_cast<SceneObject*>(target)) {
        for (const auto& c : object->Components()) {
          if (c->Type().IsA(*ref.expected)) {
            component = c.get();
            break;
          }
        }
      }
      if (component) {
        ref.assign(component);
      } else {
        Error("id " + ref.id + " is a " + target->Type().name + ", expected a " + ref.expected->name);
      }
    }
    std::vector<PendingCheck> checks = std::move(checks_);
    checks_.clear();
    for (PendingCheck& check : checks) {
      path_ = check.path;
      check.check(*this);
    }
  }
  // Puts back the caller's place, so its later messages and Pops still fit.
  path_ = readingAt;
}

std::shared_ptr<Object> FileReader::LoadAsset(std::string_view path, const TypeInfo& expected) {
  return assets_.LoadAsset(path, expected, file_ + " at " + Where());
}

std::shared_ptr<Template> FileReader::LoadTemplate(std::string_view path) {
  return assets_.LoadTemplate(path, file_ + " at " + Where());
}

std::shared_ptr<Template> FileReader::LoadTemplateLater(std::string_view path) {
  return assets_.LoadTemplateLater(path, file_ + " at " + Where());
}

}  // namespace engine
