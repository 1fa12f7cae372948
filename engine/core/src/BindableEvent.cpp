/*
 * Connects event listeners written in JSON to methods of objects, and reads, writes and copies
 * them. Reading has two phases: ReadBoundListeners stores the method name and asks the context to
 * resolve the target, then CheckListener, deferred through AfterReferences, matches the name
 * against the methods found and reads the constants for one overload. A listener that fails a
 * check ends up without a target. Only the target is stored, not the component that has the
 * method, so FindBoundMethod looks for the receiver again at each call.
 */
#include "engine/core/BindableEvent.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace engine::detail {
namespace {

// The target first, then (for a scene object) its components in order: where a method is looked
// for, at load and when the event fires.
std::vector<Object*> Receivers(Object& target) {
  std::vector<Object*> receivers{&target};
  // A target that is itself a component yields only itself; the other components of its object are
  // not searched.
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    for (const auto& component : object->Components()) receivers.push_back(component.get());
  }
  return receivers;
}

// Keeps the receiver beside the method, because the MethodInfo alone does not tell which object it
// was found on.
struct Overload {
  Object* receiver;
  const MethodInfo* method;
};

// Uses the receiver's own class name, so a method inherited from a base class is shown under the
// derived class.
std::string Qualified(const Overload& o) { return o.receiver->Type().name + "." + o.method->Describe(); }

// "BlinkFxUi.Trigger() or BlinkFxUi.Trigger(float)".
std::string OverloadList(const std::vector<Overload>& overloads) {
  std::string list;
  for (std::size_t i = 0; i < overloads.size(); ++i) {
    // With three overloads, i = 1 adds ", " and i = 2, the last, adds " or ", giving "A, B or C".
    if (i > 0) list += i + 1 == overloads.size() ? " or " : ", ";
    list += Qualified(overloads[i]);
  }
  return list;
}

std::string NoMethodText(const Object& target, const std::string& method) {
  if (auto* object = dynamic_cast<const SceneObject*>(&target)) {
    return "SceneObject \"" + object->Name() + "\" has no bindable method " + method +
           ", nor has any of its components";
  }
  return target.Type().name + " has no bindable method " + method;
}

// Reads one constant for a parameter, saying which argument of which method a fault is about.
class ArgumentRead final : public ReadContext {
 public:
  ArgumentRead(ReadContext& inner, std::string prefix) : inner_(inner), prefix_(std::move(prefix)) {}
  // Tells only of errors reported through this object. Those that inner_ reports itself, for
  // instance while resolving a reference, do not set it.
  bool Failed() const { return failed_; }
  void Error(std::string_view what) override {
    failed_ = true;
    inner_.Error(prefix_ + std::string(what));
  }
  void Warning(std::string_view what) override { inner_.Warning(prefix_ + std::string(what)); }
  void Push(std::string_view key) override { inner_.Push(key); }
  void Push(std::size_t index) override { inner_.Push(index); }
  void Pop() override { inner_.Pop(); }
  void ResolveRef(const Json& id, const TypeInfo& expected, std::function<void(Object*)> assign) override {
    inner_.ResolveRef(id, expected, std::move(assign));
  }
  void AfterReferences(std::function<void(ReadContext&)> check) override {
    // Passed on unwrapped: this object lives only while one constant is read, so a deferred check
    // must not refer to it.
    inner_.AfterReferences(std::move(check));
  }
  std::shared_ptr<Object> LoadAsset(std::string_view path, const TypeInfo& expected) override {
    return inner_.LoadAsset(path, expected);
  }
  std::shared_ptr<Template> LoadTemplate(std::string_view path) override { return inner_.LoadTemplate(path); }

 private:
  ReadContext& inner_;
  std::string prefix_;
  bool failed_ = false;
};

// Tries the constants against one overload without reporting anything, to choose between
// overloads that take as many parameters. References are taken on trust here: their class is
// checked when they are resolved.
class TrialRead final : public ReadContext {
 public:
  explicit TrialRead(ReadContext& inner) : inner_(inner) {}
  bool Failed() const { return failed_; }
  void Error(std::string_view) override { failed_ = true; }
  void Warning(std::string_view) override {}
  void Push(std::string_view) override {}
  void Push(std::size_t) override {}
  void Pop() override {}
  // The trial's values are dropped right after reading, so an assignment kept for later would
  // write into freed storage.
  void ResolveRef(const Json&, const TypeInfo&, std::function<void(Object*)>) override {}
  void AfterReferences(std::function<void(ReadContext&)>) override {}
  std::shared_ptr<Object> LoadAsset(std::string_view path, const TypeInfo& expected) override {
    return inner_.LoadAsset(path, expected);
  }
  std::shared_ptr<Template> LoadTemplate(std::string_view path) override { return inner_.LoadTemplate(path); }

 private:
  ReadContext& inner_;
  bool failed_ = false;
};

// Needs as many args as method.params has entries, since params is indexed without a check;
// CheckListener passes only candidates of equal count.
bool ReadsCleanly(const MethodInfo& method, const Json& args, ReadContext& c) {
  TrialRead trial(c);
  for (std::size_t k = 0; k < args.size(); ++k) {
    std::shared_ptr<void> kept = method.params[k].make();
    method.params[k].ops.read(args[k], kept.get(), trial);
  }
  return !trial.Failed();
}

// Checks a listener against the methods its target has, once the target is known, and reads its
// constants for the overload that takes them. The context stands at the listener's entry.
void CheckListener(BoundListener& l, const Json* args, std::type_index eventSignature, ReadContext& c) {
  Object* target = l.target.Get();
  if (!target) return;  // the reference has been reported
  // Ordered by receiver, and within one receiver from its own class to its bases. The choice below
  // prefers the earliest that fits.
  std::vector<Overload> overloads;
  for (Object* receiver : Receivers(*target)) {
    for (const MethodInfo* m : receiver->Type().FindMethods(l.method)) overloads.push_back({receiver, m});
  }
  // A listener that does not fit its method is never called, rather than called in another way.
  if (overloads.empty()) {
    c.Push("method");
    c.Error(NoMethodText(*target, l.method));
    c.Pop();
    l.target.Reset();
    return;
  }
  // Without "args" the event passes its own arguments or none: an event giving a float accepts
  // Trigger(float) or Trigger(), but not Trigger(int). The overload stays unset, which marks the
  // listener as one without constants.
  if (!args) {
    for (const Overload& o : overloads) {
      if (o.method->signature == eventSignature || o.method->signature == std::type_index(typeid(void())))
        return;
    }
    c.Push("method");
    c.Error(OverloadList(overloads) + " takes other arguments than this event gives; give them in \"args\"");
    c.Pop();
    l.target.Reset();
    return;
  }
  const std::size_t count = args->size();
  std::vector<Overload> candidates;
  for (const Overload& o : overloads) {
    // params is also empty for a method whose parameters cannot be given in data, so
    // callWithConstants must be tested too. Otherwise an empty "args" would match such a method.
    if (o.method->callWithConstants && o.method->params.size() == count) candidates.push_back(o);
  }
  c.Push("args");
  if (candidates.empty()) {
    // paramCount is filled in even when params is not, so it separates a right count of unsuitable
    // types from a wrong count.
    const bool unsuited = std::any_of(overloads.begin(), overloads.end(),
                                      [&](const Overload& o) { return o.method->paramCount == count; });
    if (unsuited) {
      c.Error("the arguments of " + OverloadList(overloads) + " cannot be given in data");
    } else {
      c.Error(OverloadList(overloads) + " takes other arguments: got " + std::to_string(count) +
              (count == 1 ? " argument" : " arguments"));
    }
    c.Pop();
    l.target.Reset();
    return;
  }
  // If no candidate reads cleanly the first one stays chosen, and the real read below reports its
  // errors.
  Overload chosen = candidates.front();
  if (candidates.size() > 1) {
    for (const Overload& o : candidates) {
      if (ReadsCleanly(*o.method, *args, c)) {
        chosen = o;
        break;
      }
    }
  }
  const MethodInfo& method = *chosen.method;
  l.overload = &method;
  l.args.clear();
  for (std::size_t k = 0; k < count; ++k) {
    // Growing l.args moves the shared pointers but not the values they own, so an address given to
    // ops.read stays valid.
    l.args.push_back(method.params[k].make());
    c.Push(k);
    // The message counts from one while the pushed index counts from zero: k = 1 reads "argument 2
    // of".
    ArgumentRead read(c, "argument " + std::to_string(k + 1) + " of " + Qualified(chosen) + ": ");
    method.params[k].ops.read((*args)[k], l.args.back().get(), read);
    c.Pop();
    // A constant that could not be read would leave a default in its place; one error is enough.
    if (read.Failed()) {
      l.target.Reset();
      break;
    }
  }
  c.Pop();
}

}  // namespace

// Searches in the same order as Receivers, but for one exact signature. The caller must invoke the
// method on `receiver`, not on `target`, because the invoker casts to the declaring class without
// checking. `receiver` is left untouched when null is returned.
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

// Needs l.overload to be set. The result tells whether the method was found, not whether it ran.
bool CallWithConstants(const BoundListener& l, Object& target) {
  Object* receiver = nullptr;
  const MethodInfo* m = FindBoundMethod(target, l.method, l.overload->signature, receiver);
  if (!m || !m->callWithConstants) return false;
  m->callWithConstants(*receiver, l.args);  // false when a referenced object has gone: skipped
  return true;
}

void ReportMissingMethod(const BoundListener& l, Object& target) {
  Log::Error("BindableEvent::Invoke(): " + target.Type().name + " has no bindable method " +
             (l.overload ? l.overload->Describe() : l.method));
}

void ReadBoundListeners(const Json& j, std::vector<BoundListener>& out, std::type_index eventSignature,
                        ReadContext& c) {
  if (!j.is_array()) {
    c.Error("expected an array of listeners [{\"target\": {\"ref\": id}, \"method\": name}]");
    return;
  }
  // Sized once, because the callbacks below keep pointers to the elements; the vector must not be
  // resized until they have run. A malformed entry stays as an empty listener, so positions still
  // match the JSON.
  out.assign(j.size(), BoundListener{});
  for (std::size_t i = 0; i < j.size(); ++i) {
    c.Push(i);
    const Json& entry = j[i];
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") ||
        !entry["method"].is_string()) {
      c.Error("expected a listener {\"target\": {\"ref\": id}, \"method\": name}");
      c.Pop();
      continue;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() != "target" && it.key() != "method" && it.key() != "args") {
        c.Push(it.key());
        c.Warning("unknown key of a listener; ignored");
        c.Pop();
      }
    }
    BoundListener* slot = &out[i];
    slot->method = entry["method"].get<std::string>();
    // Absent and empty differ: no "args" means the event's own arguments may be passed, while []
    // asks for an overload without parameters.
    std::optional<Json> args;
    if (entry.contains("args")) {
      if (!entry["args"].is_array()) {
        // Without its target the listener is never called, rather than called without them.
        c.Push("args");
        c.Error("expected an array of arguments, one for each parameter of " + slot->method);
        c.Pop();
        // Removes the entry's index, since `continue` skips the pop at the end of the loop.
        c.Pop();
        continue;
      }
      args = entry["args"];
    }
    c.Push("target");
    // Asks only for the common base class; whether the target suits is decided later by its
    // methods.
    c.ResolveRef(entry["target"], *ObjectBaseType(),
                 [slot](Object* target) { slot->target = Ref<Object>(target); });
    c.Pop();
    // The check runs later, so it owns a copy of the arguments instead of pointing into j.
    c.AfterReferences([slot, args = std::move(args), eventSignature](ReadContext& at) {
      CheckListener(*slot, args ? &*args : nullptr, eventSignature, at);
    });
    c.Pop();
  }
}

void WriteBoundListeners(Json& j, const std::vector<BoundListener>& in) {
  j = Json::array();
  for (const BoundListener& l : in) {
    Json entry;
    json::WriteRef(entry["target"], l.target.Id());
    entry["method"] = l.method;
    // Written even when there are no constants, so that [] is not read back as a missing "args".
    if (l.overload) {
      Json& args = entry["args"] = Json::array();
      // l.args can be shorter than params: when the second of three constants fails to read, the
      // loop in CheckListener stops with two kept.
      for (std::size_t k = 0; k < l.args.size() && k < l.overload->params.size(); ++k) {
        l.overload->params[k].ops.write(json::Append(args), l.args[k].get());
      }
    }
    j.push_back(entry);
  }
}

void CopyBoundListeners(const std::vector<BoundListener>& from, std::vector<BoundListener>& to,
                        CopyContext& c) {
  // `from` and `to` must be different vectors, or this would empty the source.
  to.clear();
  for (const BoundListener& l : from) {
    BoundListener& copy = to.emplace_back();
    Object* target = l.target.Get();
    // A target inside the copied hierarchy is replaced by its copy; one that has gone becomes
    // null.
    copy.target = Ref<Object>(target ? c.Remap(target) : nullptr);
    copy.method = l.method;
    copy.overload = l.overload;
    // The overload describes the class and can be shared, but each constant gets storage of its
    // own and is copied through the context, which lets object references among them be remapped.
    for (std::size_t k = 0; l.overload && k < l.args.size() && k < l.overload->params.size(); ++k) {
      const ParamInfo& param = l.overload->params[k];
      copy.args.push_back(param.make());
      param.ops.copy(l.args[k].get(), copy.args.back().get(), c);
    }
  }
}

}  // namespace engine::detail
