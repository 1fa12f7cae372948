// Constant arguments of data-bound listeners: how one parameter of a bindable method is given in
// data, kept, copied on instantiation and passed to the method.
//
// A listener in data may carry constants, "args": [0.5, {"ref": 4}, true], one per parameter of
// the method it calls (see BindableEvent.h). A parameter can be given so when it is
//   - a value type with FieldTraits (bool, integers, floats, strings, enums, GLM vectors, records,
//     data assets), taken by value or by const reference: the constant is read with the same
//     checks as a field of that type, so a wrong kind of value or a number beyond the type's range
//     is an error, never a silent cast;
//   - a pointer or a reference to a declared Object class (a component, a scene object), given as
//     {"ref": id} to an object of the same file (an object id stands for its first component of
//     the class); a pointer may also be null, a reference may not.
// The constant is kept as its value type, references as weak handles (Ref<T>). When the event
// fires and a referenced object has gone (or was never found), the method is not called, as for
// a listener whose target has gone. Other parameter types (a non-const reference to a value, a
// pointer to a value) cannot be given in data; such methods can still listen to events whose
// arguments match them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"

namespace engine {

/// One parameter of a bindable method, for constants given in data.
struct ParamInfo {
  /// How messages name the type: "float", "int", "bool", "string", or the class ("Component").
  std::string name;
  /// A kept value of the parameter's type, at its default (an empty handle for references).
  std::shared_ptr<void> (*make)() = nullptr;
  /// Reads, writes and copies a kept value (made by `make`); copying remaps references.
  FieldOps ops;
};

namespace detail {

template <class S>
std::string ValueParamName() {
  if constexpr (std::is_same_v<S, bool>) {
    return "bool";
  } else if constexpr (std::is_same_v<S, int>) {
    return "int";
  } else if constexpr (std::is_integral_v<S>) {
    return std::string(std::is_signed_v<S> ? "int" : "uint") + std::to_string(8 * sizeof(S));
  } else if constexpr (std::is_same_v<S, float>) {
    return "float";
  } else if constexpr (std::is_same_v<S, double>) {
    return "double";
  } else if constexpr (std::is_same_v<S, std::string>) {
    return "string";
  } else if constexpr (std::is_enum_v<S>) {
    return "enum";
  } else if constexpr (requires { S::kTypeName; }) {
    return S::kTypeName;
  } else {
    return "value";
  }
}

template <class S>
concept HasFieldTraits = requires(const Json& j, S& v, ReadContext& c) {
  FieldTraits<S>::Read(j, v, c);
};

template <class S>
std::shared_ptr<void> MakeKept() {
  return std::make_shared<S>();
}

}  // namespace detail

/// What the engine knows of a parameter type P; `kGivenInData` is false for types that cannot be
/// given as constants.
template <class P, class Enable = void>
struct BindableParam {
  static constexpr bool kGivenInData = false;
};

/// A value type, by value or by const reference.
template <class P>
requires(!std::is_pointer_v<std::remove_cvref_t<P>> && !std::is_base_of_v<Object, std::remove_cvref_t<P>> &&
         (!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>)&&detail::HasFieldTraits<
             std::remove_cvref_t<P>>) struct BindableParam<P> {
  using Kept = std::remove_cvref_t<P>;
  static constexpr bool kGivenInData = true;

  static ParamInfo Info() {
    return {detail::ValueParamName<Kept>(), &detail::MakeKept<Kept>, FieldOpsFor<Kept>()};
  }
  static bool CanPass(const void*) { return true; }
  static const Kept& Pass(const void* kept) { return *static_cast<const Kept*>(kept); }
};

namespace detail {
/// A reference constant: the handle, and whether data named an object at all (a pointer given
/// null is passed null; one whose object is gone, or was never found, is not passed).
template <class U>
struct KeptRef {
  Ref<U> ref;
  bool given = false;
};

template <class U, bool kNullable>
FieldOps KeptRefOps() {
  FieldOps ops;
  ops.read = [](const Json& j, void* p, ReadContext& c) {
    auto& kept = *static_cast<KeptRef<U>*>(p);
    kept.given = !json::IsNull(j);
    if ((!kept.given && !kNullable) || (kept.given && !json::IsRef(j))) {
      c.Error(std::string("expected a reference {\"ref\": id} to a ") + U::kTypeName +
              (kNullable ? " or null" : "") + ", got " + json::KindOf(j));
      return;
    }
    FieldTraits<Ref<U>>::Read(j, kept.ref, c);
  };
  ops.write = [](Json& j, const void* p) {
    FieldTraits<Ref<U>>::Write(j, static_cast<const KeptRef<U>*>(p)->ref);
  };
  ops.copy = [](const void* from, void* to, CopyContext& c) {
    const auto& source = *static_cast<const KeptRef<U>*>(from);
    auto& copy = *static_cast<KeptRef<U>*>(to);
    copy.given = source.given;
    FieldTraits<Ref<U>>::Copy(source.ref, copy.ref, c);
  };
  return ops;
}
}  // namespace detail

/// A pointer or a reference to a declared Object class, kept as a weak handle.
template <class P>
requires((std::is_pointer_v<P> || std::is_reference_v<P>)&&std::is_base_of_v<
         Object, std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P>>>>&& requires {
  std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P>>>::kTypeName;
}) struct BindableParam<P> {
  using Target = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P>>>;
  using Kept = detail::KeptRef<Target>;
  static constexpr bool kGivenInData = true;
  static constexpr bool kNullable = std::is_pointer_v<P>;

  static ParamInfo Info() {
    return {Target::kTypeName, &detail::MakeKept<Kept>, detail::KeptRefOps<Target, kNullable>()};
  }
  /// False when the object named in data has gone or was never found.
  static bool CanPass(const void* kept) {
    const auto& k = *static_cast<const Kept*>(kept);
    return k.ref.Get() != nullptr || (kNullable && !k.given);
  }
  static P Pass(const void* kept) {
    Target* target = static_cast<const Kept*>(kept)->ref.Get();
    if constexpr (kNullable) {
      return target;
    } else {
      return *target;
    }
  }
};

/// True when every parameter of a method with these parameter types can be given in data.
template <class... Params>
inline constexpr bool kAllGivenInData = (BindableParam<Params>::kGivenInData && ...);

namespace detail {
/// Calls `method` on `receiver` with the kept constants; false (without calling) when one of them
/// names an object that has gone.
template <class T, class... Params, std::size_t... I>
bool CallWithConstants(T& receiver, void (T::*method)(Params...),
                       const std::vector<std::shared_ptr<void>>& args, std::index_sequence<I...>) {
  if (args.size() != sizeof...(Params)) return false;
  if (!(BindableParam<Params>::CanPass(args[I].get()) && ...)) return false;
  (receiver.*method)(BindableParam<Params>::Pass(args[I].get())...);
  return true;
}
}  // namespace detail

}  // namespace engine
