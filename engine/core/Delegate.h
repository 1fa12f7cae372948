// A delegate: one method of one target object, callable later, and comparable.
//
// Two delegates are equal when they are bound to the same object and the same method, even if they
// were made separately, so code can make a fresh one to remove a listener it added earlier. When
// the target is an engine Object, the delegate knows whether it is still alive (IsAlive) and
// callers skip dead ones; for other targets the caller keeps the target alive.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  template <class T>
  Delegate(T* target, void (T::*method)(Args...)) : target_(target), class_(typeid(T)) {
    static_assert(sizeof(method) <= sizeof(method_), "member function pointer larger than expected");
    std::memcpy(method_.data(), &method, sizeof(method));
    call_ = [target, method](Args... args) { (target->*method)(args...); };
    if constexpr (std::is_base_of_v<Object, T>) objectId_ = static_cast<const Object*>(target)->Id();
  }

  explicit operator bool() const { return static_cast<bool>(call_); }
  /// False once an engine Object target has been destroyed (always true for other targets).
  bool IsAlive() const { return call_ && (!objectId_ || Object::Find(objectId_) != nullptr); }
  /// Calls the method; does nothing when the delegate is empty or its target is gone.
  void operator()(Args... args) const {
    if (IsAlive()) call_(args...);
  }

  bool operator==(const Delegate& other) const {
    return target_ == other.target_ && class_ == other.class_ && method_ == other.method_;
  }

 private:
  const void* target_ = nullptr;
  std::type_index class_{typeid(void)};
  std::array<unsigned char, 16> method_{};
  ObjectId objectId_{};
  std::function<void(Args...)> call_;
};

}  // namespace engine
