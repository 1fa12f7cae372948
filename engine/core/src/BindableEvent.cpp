#include "engine/core/BindableEvent.h"

#include <nlohmann/json.hpp>

namespace engine::detail {

const MethodInfo* FindBoundMethod(Object& target, const std::string& method, std::type_index signature,
                                  Object*& receiver) {
  if (const MethodInfo* m = target.Type().FindMethod(method, signature)) {
    receiver = &target;
    return m;
  }
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    for (const auto& component : object->Components()) {
      if (const MethodInfo* m = component->Type().FindMethod(method, signature)) {
        receiver = component.get();
        return m;
      }
    }
  }
  return nullptr;
}

void ReadBoundListeners(const Json& j, std::vector<BoundListener>& out, ReadContext& c) {
  if (!j.is_array()) {
    c.Error("expected an array of listeners [{\"target\": {\"ref\": id}, \"method\": name}]");
    return;
  }
  out.assign(j.size(), BoundListener{});
  for (std::size_t i = 0; i < j.size(); ++i) {
    c.Push(i);
    const Json& entry = j[i];
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") ||
        !entry["method"].is_string()) {
      c.Error("expected a listener {\"target\": {\"ref\": id}, \"method\": name}");
    } else {
      out[i].method = entry["method"].get<std::string>();
      c.Push("target");
      BoundListener* slot = &out[i];
      c.ResolveRef(entry["target"], *ObjectBaseType(), [slot](Object* target) { slot->target = Ref<Object>(target); });
      c.Pop();
    }
    c.Pop();
  }
}

void WriteBoundListeners(Json& j, const std::vector<BoundListener>& in) {
  j = Json::array();
  for (const BoundListener& l : in) {
    Json entry;
    json::WriteRef(entry["target"], l.target.Id());
    entry["method"] = l.method;
    j.push_back(entry);
  }
}

}  // namespace engine::detail
