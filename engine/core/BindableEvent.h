// Bindable events: a component's outward signal, with listeners bound in data or added in code.
//
// Listeners bound in data name a target (an object or component of the same file, {"ref": id})
// and a method that the target's class declared with TypeBuilder::Method; when the target is a
// scene object, the first of its components with that method is called. Such a listener either
// passes on the event's own arguments (the method takes exactly those, or none), or carries
// constants for the method's parameters, "args": [0.5, {"ref": 4}], and then calls the overload
// that takes them, with them alone (see BindableParam.h for what can be given). Every data
// listener is checked when its file loads, once the file's references are resolved: an unknown
// method, a method that needs arguments the event does not give, a wrong number of constants or
// a constant of the wrong kind is one error naming the file, the JSON pointer and what was
// expected; such a listener is never called (listeners added from code are checked when invoked).
// Listeners added in code are an object and one of its member functions; two are equal when
// object and method are equal, so RemoveListener with a newly made pair finds the old one. Data
// listeners are copied when the component is instantiated (their targets and reference constants
// remapped into the copy); code listeners are not. Invoke calls data listeners first, then code
// listeners, each in the order added; a listener whose target, or an object named by one of its
// constants, has been destroyed is skipped. Listeners added or removed during Invoke take effect
// from the next Invoke. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

/// A data-bound listener: a target object, the name of a method of its class and, when given in
/// data, the constants it calls that method with.
struct BoundListener {
  Ref<Object> target;
  std::string method;
  /// The overload the constants are for, or null when the listener passes on the event's arguments.
  const MethodInfo* overload = nullptr;
  /// One kept constant per parameter of `overload` (made by its ParamInfo).
  std::vector<std::shared_ptr<void>> args;
};

namespace detail {
/// The method named `method` with that signature on `target`, or on the first component of a
/// target object that has it (`receiver` tells which); null when there is none.
const MethodInfo* FindBoundMethod(Object& target, const std::string& method, std::type_index signature,
                                  Object*& receiver);
/// Calls a listener that carries constants; false when its method cannot be found.
bool CallWithConstants(const BoundListener& l, Object& target);
/// Reads listeners for an event whose listeners' methods take `eventSignature` (void(Args...)).
void ReadBoundListeners(const Json& j, std::vector<BoundListener>& out, std::type_index eventSignature,
                        ReadContext& c);
void WriteBoundListeners(Json& j, const std::vector<BoundListener>& in);
void CopyBoundListeners(const std::vector<BoundListener>& from, std::vector<BoundListener>& to,
                        CopyContext& c);
void ReportMissingMethod(const BoundListener& l, Object& target);
}  // namespace detail

template <class... Args>
class BindableEvent {
 public:
  /// Adds a listener; the same delegate twice gives two listeners.
  void AddListener(Delegate<Args...> listener) { codeListeners_.push_back(std::move(listener)); }
  template <class T>
  void AddListener(T* object, void (T::*method)(Args...)) {
    AddListener(Delegate<Args...>(object, method));
  }
  /// Removes every listener equal to this one; nothing happens if there is none.
  void RemoveListener(const Delegate<Args...>& listener) { std::erase(codeListeners_, listener); }
  template <class T>
  void RemoveListener(T* object, void (T::*method)(Args...)) {
    RemoveListener(Delegate<Args...>(object, method));
  }
  /// Removes the listeners added in code (data-bound ones stay, as they belong to the asset).
  void RemoveAllListeners() { codeListeners_.clear(); }

  void AddBoundListener(BoundListener listener) { bound_.push_back(std::move(listener)); }
  const std::vector<BoundListener>& BoundListeners() const { return bound_; }
  std::vector<BoundListener>& BoundListeners() { return bound_; }
  std::size_t ListenerCount() const { return bound_.size() + codeListeners_.size(); }

  void Invoke(Args... args) const {
    std::vector<BoundListener> bound = bound_;
    std::vector<Delegate<Args...>> code = codeListeners_;
    for (const BoundListener& l : bound) CallBound(l, args...);
    for (const Delegate<Args...>& l : code) l(args...);
  }

 private:
  static void CallBound(const BoundListener& l, Args... args) {
    Object* target = l.target.Get();
    if (!target) return;
    if (l.overload) {
      if (!detail::CallWithConstants(l, *target)) detail::ReportMissingMethod(l, *target);
      return;
    }
    Object* receiver = nullptr;
    if (const MethodInfo* m =
            detail::FindBoundMethod(*target, l.method, std::type_index(typeid(void(Args...))), receiver)) {
      (*static_cast<std::function<void(Object&, Args...)>*>(m->invoker.get()))(*receiver, args...);
      return;
    }
    if constexpr (sizeof...(Args) > 0) {
      // A method without arguments may listen to an event that has some.
      if (const MethodInfo* m =
              detail::FindBoundMethod(*target, l.method, std::type_index(typeid(void())), receiver)) {
        (*static_cast<std::function<void(Object&)>*>(m->invoker.get()))(*receiver);
        return;
      }
    }
    detail::ReportMissingMethod(l, *target);
  }

  std::vector<BoundListener> bound_;
  std::vector<Delegate<Args...>> codeListeners_;
};

/// Data form: [{"target": {"ref": id}, "method": "Name"}, {"target": ..., "method": ..., "args": [...]}].
template <class... Args>
struct FieldTraits<BindableEvent<Args...>> {
  static void Read(const Json& j, BindableEvent<Args...>& v, ReadContext& c) {
    detail::ReadBoundListeners(j, v.BoundListeners(), std::type_index(typeid(void(Args...))), c);
  }
  static void Write(Json& j, const BindableEvent<Args...>& v) {
    detail::WriteBoundListeners(j, v.BoundListeners());
  }
  static void Copy(const BindableEvent<Args...>& from, BindableEvent<Args...>& to, CopyContext& c) {
    detail::CopyBoundListeners(from.BoundListeners(), to.BoundListeners(), c);
  }
};

}  // namespace engine
