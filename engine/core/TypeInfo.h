// The field registry: what the engine knows about each component, data-asset and record class.
//
// A class declares itself once, in its body, with M3D_TYPE(Class, BaseClass), and describes its
// fields (and the methods that data may bind events to) in a static Describe function:
//
//   class Wheel : public engine::Component {
//     M3D_TYPE(Wheel, engine::Component)
//    public:
//     static void Describe(engine::TypeBuilder<Wheel>& type) {
//       type.Field("radius", &Wheel::radius).Range(0.0f, 10.0f);
//       type.Method("Spin", &Wheel::Spin);
//     }
//     float radius = 0.5f;
//   };
//
// That one declaration serves loading from JSON, instantiation (copying the declared fields, with
// references into the copied hierarchy remapped) and a readable dump. Only declared fields are
// loaded and copied; everything else is runtime state that starts at its default. A record (a
// plain struct held by value in another class's field) declares M3D_RECORD(Struct) instead.
// Classes that files name by their type must be registered with TypeRegistry::Register<T>() before
// loading (each module has a RegisterTypes() function). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/BindableParam.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class Object;

enum class TypeKind { Object, Component, DataAsset, Record };

struct FieldInfo {
  std::string name;
  /// The field's address inside an instance of the declaring class (given as that class's address).
  std::function<void*(void*)> access;
  FieldOps ops;
  /// Clamps the loaded value into its declared range; true when it had to change it.
  std::function<bool(void*)> clamp;
};

/// A method that data may bind a BindableEvent listener to. `invoker` holds a
/// std::function<void(Object&, Args...)> for the method's own argument types.
struct MethodInfo {
  std::string name;
  std::type_index signature{typeid(void)};
  std::shared_ptr<void> invoker;
  std::size_t paramCount = 0;
  /// The parameters, in order; empty for a method without any, and for one whose parameters
  /// cannot all be given in data (then `callWithConstants` is empty too).
  std::vector<ParamInfo> params;
  /// Calls the method with constants kept for its parameters (one each, made by params[i].make);
  /// false, without calling it, when a referenced object has gone. Empty when the parameters
  /// cannot be given in data (see BindableParam.h).
  std::function<bool(Object&, const std::vector<std::shared_ptr<void>>&)> callWithConstants;

  /// "Trigger(float)"; parameters that cannot be given in data read "...".
  std::string Describe() const;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  TypeKind kind = TypeKind::Object;
  /// The C++ class, to catch a class that forgot its M3D_TYPE and would be copied as its base.
  std::type_index cppType{typeid(void)};
  /// Makes a default instance; empty for abstract classes and records.
  std::function<std::unique_ptr<Object>()> create;
  std::vector<FieldInfo> fields;  // this class's own fields, in declaration order
  std::vector<MethodInfo> methods;
  /// Component classes that an object must also have when it gets one of this class (added first).
  std::vector<const TypeInfo& (*)()> required;

  /// True when this is `other` or derives from it.
  bool IsA(const TypeInfo& other) const;
  /// The field of this class or of a base, or null.
  const FieldInfo* FindField(std::string_view fieldName) const;
  /// The method of this class or of a base with that name and signature, or null.
  const MethodInfo* FindMethod(std::string_view methodName, std::type_index signature) const;
  /// Every method of this class and its bases with that name (the overloads), this class's first.
  std::vector<const MethodInfo*> FindMethods(std::string_view methodName) const;
  /// Calls fn(field) for the fields of the base classes first, then for this class's own.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

/// Types by name, for files that name a type ("type": "RigidBody").
class TypeRegistry {
 public:
  /// Makes the class known by its name; registering twice is harmless.
  template <class T>
  static void Register();
  /// The class registered under the name, or null.
  static const TypeInfo* Find(std::string_view name);
  static void Add(const TypeInfo& type);
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  class FieldDecl {
   public:
    explicit FieldDecl(FieldInfo& field) : field_(field) {}
    /// Values read from data are clamped into [min, max] (with a warning).
    template <class V>
    FieldDecl& Range(V min, V max) {
      field_.clamp = [min, max](void* p) {
        auto& v = *static_cast<V*>(p);
        V old = v;
        v = v < min ? min : (v > max ? max : v);
        return !(v == old);
      };
      return *this;
    }

   private:
    FieldInfo& field_;
  };

  template <class M>
  FieldDecl Field(std::string name, M T::*member) {
    FieldInfo& field = info_.fields.emplace_back();
    field.name = std::move(name);
    field.access = [member](void* owner) -> void* { return &(FromVoid(owner)->*member); };
    field.ops = FieldOpsFor<M>();
    return FieldDecl(field);
  }

  /// A component of class R goes with this one: adding this one to an object without an R adds an
  /// R first.
  template <class R>
  void Requires() {
    info_.required.push_back(&TypeOf<R>);
  }

  /// A method that data may bind a BindableEvent listener to, with its own arguments from the
  /// event or with constants given in data (when BindableParam.h allows its parameter types).
  /// Overloads are declared one by one under the same name.
  template <class... Args>
  void Method(std::string name, void (T::*method)(Args...)) {
    using Invoker = std::function<void(Object&, Args...)>;
    auto invoker = std::make_shared<Invoker>(
        [method](Object& target, Args... args) { (static_cast<T&>(target).*method)(args...); });
    MethodInfo& info = info_.methods.emplace_back();
    info.name = std::move(name);
    info.signature = std::type_index(typeid(void(Args...)));
    info.invoker = std::move(invoker);
    info.paramCount = sizeof...(Args);
    if constexpr (kAllGivenInData<Args...>) {
      info.params = {BindableParam<Args>::Info()...};
      info.callWithConstants = [method](Object& target, const std::vector<std::shared_ptr<void>>& args) {
        return detail::CallWithConstants(static_cast<T&>(target), method, args, std::index_sequence_for<Args...>{});
      };
    }
  }

  static T* FromVoid(void* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(static_cast<Object*>(owner));
    } else {
      return static_cast<T*>(owner);
    }
  }

 private:
  TypeInfo& info_;
};

namespace detail {
const TypeInfo* ObjectBaseType();
template <class T>
TypeInfo BuildTypeInfo(const char* name);
}  // namespace detail

/// The TypeInfo of a declared class, built on first use.
template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = detail::BuildTypeInfo<T>(T::kTypeName);
  return info;
}

template <class T>
void TypeRegistry::Register() {
  Add(TypeOf<T>());
}

namespace detail {
template <class T>
TypeInfo BuildTypeInfo(const char* name) {
  TypeInfo info;
  info.name = name;
  if constexpr (requires { T::kKind; }) {
    info.kind = T::kKind;
  } else {
    info.kind = std::is_base_of_v<Object, T> ? TypeKind::Object : TypeKind::Record;
  }
  info.cppType = std::type_index(typeid(T));
  if constexpr (requires { typename T::DeclaredBase; }) {
    if constexpr (requires { T::DeclaredBase::kTypeName; }) {
      info.base = &TypeOf<typename T::DeclaredBase>();
    } else {
      info.base = ObjectBaseType();
    }
  }
  if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
  }
  if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
    TypeBuilder<T> builder(info);
    T::Describe(builder);
  }
  return info;
}
}  // namespace detail

}  // namespace engine

/// Declares a class to the field registry; put it first in the class body. `Base` is the direct
/// base class (engine::Component, engine::DataAsset or another declared class).
#define M3D_TYPE(Class, Base)                                                   \
 public:                                                                        \
  using DeclaredBase = Base;                                                    \
  static constexpr const char* kTypeName = #Class;                              \
  const ::engine::TypeInfo& Type() const override { return ::engine::TypeOf<Class>(); } \
                                                                                \
 private:

/// Declares a plain struct whose fields are loaded and copied by value.
#define M3D_RECORD(Struct) static constexpr const char* kTypeName = #Struct;
