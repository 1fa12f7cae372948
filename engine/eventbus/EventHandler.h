// A handler is what a listener calls: one method of one target object, or one free (or static)
// function, taking the event record by reference and returning nothing.
//
// Handlers compare by what they are bound to, not by where they were made: two handlers made
// separately for the same target object and the same method are equal, so code can make a fresh
// handler to unsubscribe. The same method on another object, or another method on the same object,
// gives an unequal handler. A handler holds a plain pointer to its target and knows nothing of the
// target's lifetime: whoever subscribes it unsubscribes it before the target goes away.
//
//   bus.Subscribe<MergeEvent>({this, &Level::ItemsMerged});
//   bus.Unsubscribe<MergeEvent>({this, &Level::ItemsMerged});
//
// A handler made from a null target, method or function is empty; the bus refuses to subscribe it.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace engine {

namespace detail {
class UnknownClass;
/// A pointer to a member of a class the compiler knows nothing about: the largest form there is.
using AnyMethod = void (UnknownClass::*)();

/// The class a pointer to a member function belongs to.
template <class Method>
struct MethodClass {};
template <class C, class M>
struct MethodClass<M C::*> {
  using Type = C;
};
template <class Method>
using MethodClassOf = typename MethodClass<Method>::Type;

/// `Method` can be called on an `Object&` with a `T&` and returns void.
template <class Method, class Object, class T>
concept VoidCallableOn =
    std::is_invocable_v<Method, Object&, T&> && std::is_void_v<std::invoke_result_t<Method, Object&, T&>>;

/// A method of some class that takes a `T&` (or `const T&`, or a base of T) and returns void.
template <class Method, class T>
concept MethodTaking =
    std::is_member_function_pointer_v<Method> && VoidCallableOn<Method, MethodClassOf<Method>, T>;

/// Such a method that can also be called on a const object.
template <class Method, class T>
concept ConstMethodTaking = MethodTaking<Method, T> && VoidCallableOn<Method, const MethodClassOf<Method>, T>;

/// A function type that takes a `T&` and returns void.
template <class F, class T>
concept FunctionTaking =
    std::is_function_v<F> && std::is_invocable_v<F*, T&> && std::is_void_v<std::invoke_result_t<F*, T&>>;
}  // namespace detail

/// A handler with its event type erased, as the bus stores it. Trivially copyable.
class ErasedHandler {
 public:
  using Invoke = void (*)(const ErasedHandler& handler, void* event);

  /// An empty handler: equal only to other empty handlers.
  ErasedHandler() = default;

  /// True when the handler is bound to nothing.
  bool IsEmpty() const { return invoke_ == nullptr; }
  /// Calls the bound method with `event`, which must point to a record of the handler's event type.
  void Call(void* event) const { invoke_(*this, event); }

  /// Same target object and same method (the invoker stands for the class and the method's type).
  /// Equal member pointers of one type have equal bytes on every ABI we build for, so bytes will do.
  friend bool operator==(const ErasedHandler& a, const ErasedHandler& b) {
    return a.invoke_ == b.invoke_ && a.target_ == b.target_ &&
           std::memcmp(a.method_, b.method_, kMethodSize) == 0;
  }

 private:
  template <class T>
  friend class EventHandler;
  static constexpr std::size_t kMethodSize = sizeof(detail::AnyMethod);

  void* target_ = nullptr;
  Invoke invoke_ = nullptr;
  // The member or function pointer's bytes; zero-filled, so that equal pointers give equal bytes.
  alignas(detail::AnyMethod) unsigned char method_[kMethodSize] = {};
};
static_assert(std::is_trivially_copyable_v<ErasedHandler>);

/// A handler for events of type T.
template <class T>
class EventHandler {
 public:
  /// Binds `method` of `target`; the method takes `T&` or `const T&` (or a base of T) and returns void.
  /// The target's class is the method's class (a derived object converts to it).
  template <detail::MethodTaking<T> Method>
  EventHandler(detail::MethodClassOf<Method>* target, Method method) {
    if (target != nullptr && method != nullptr) Bind(static_cast<void*>(target), method);
  }

  /// Binds a const method of a const target.
  template <detail::ConstMethodTaking<T> Method>
  EventHandler(const detail::MethodClassOf<Method>* target, Method method) {
    if (target != nullptr && method != nullptr)
      Bind(const_cast<void*>(static_cast<const void*>(target)), method);
  }

  /// Binds a free or static function taking `T&` or `const T&`.
  template <detail::FunctionTaking<T> F>
  EventHandler(F* function) {
    if (function == nullptr) return;
    static_assert(sizeof(F*) <= ErasedHandler::kMethodSize);
    std::memcpy(erased_.method_, &function, sizeof(F*));
    erased_.invoke_ = &CallFunction<F>;
  }

  /// True when the handler is bound to nothing.
  bool IsEmpty() const { return erased_.IsEmpty(); }
  /// Calls the bound method with the record.
  void operator()(T& event) const { erased_.Call(&event); }
  /// The handler as the bus stores it.
  const ErasedHandler& Erased() const { return erased_; }

  friend bool operator==(const EventHandler& a, const EventHandler& b) { return a.erased_ == b.erased_; }

 private:
  template <class Method>
  void Bind(void* target, Method method) {
    static_assert(sizeof(Method) <= ErasedHandler::kMethodSize);
    erased_.target_ = target;
    std::memcpy(erased_.method_, &method, sizeof(Method));
    erased_.invoke_ = &CallMethod<Method>;
  }

  // One invoker per method type; a const method is always called through a const target, so that
  // handlers made from a const and a plain pointer to one object are the same handler.
  template <class Method>
  static void CallMethod(const ErasedHandler& handler, void* event) {
    using C = detail::MethodClassOf<Method>;
    using Target = std::conditional_t<detail::ConstMethodTaking<Method, T>, const C, C>;
    Method method;
    std::memcpy(&method, handler.method_, sizeof(Method));
    (static_cast<Target*>(handler.target_)->*method)(*static_cast<T*>(event));
  }

  template <class F>
  static void CallFunction(const ErasedHandler& handler, void* event) {
    F* function;
    std::memcpy(&function, handler.method_, sizeof(function));
    function(*static_cast<T*>(event));
  }

  ErasedHandler erased_;
};

}  // namespace engine
