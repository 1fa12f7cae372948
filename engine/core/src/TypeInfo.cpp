/*
 * Answers questions about classes at run time: their base classes, fields and methods, and which
 * class has a given name. Each TypeInfo points to its base, and lookups walk that chain from the
 * derived class upwards. The registry maps names to descriptions it does not own, so an added
 * TypeInfo must outlive its use there.
 */
#include "engine/core/TypeInfo.h"

#include <map>

#include "engine/core/Object.h"

namespace engine {
namespace {
// Created on first use, so types can be added during static initialisation. std::less<> allows
// lookup by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> registry;
  return registry;
}
}  // namespace

const TypeInfo* detail::ObjectBaseType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "Object";
    t.cppType = std::type_index(typeid(Object));
    return t;
  }();
  return &info;
}

// Compares addresses, not names, so a class must be described by a single TypeInfo object. A type
// is also an instance of itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

// The most derived match wins, so a field hides one of the same name in a base class. The pointer
// leads into the type's own list and is valid only while that list is unchanged.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == fieldName) return &f;
    }
  }
  return nullptr;
}

// Name and signature must both match exactly, which tells overloads apart.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, std::type_index signature) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const MethodInfo& m : t->methods) {
      if (m.name == methodName && m.signature == signature) return &m;
    }
  }
  return nullptr;
}

// Overloads of the derived class come before those of its bases; an overridden signature can
// appear more than once.
std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view methodName) const {
  std::vector<const MethodInfo*> found;
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const MethodInfo& m : t->methods) {
      if (m.name == methodName) found.push_back(&m);
    }
  }
  return found;
}

std::string MethodInfo::Describe() const {
  std::string text = name + "(";
  for (std::size_t i = 0; i < paramCount; ++i) {
    if (i > 0) text += ", ";
    // Parameters without a description show as "...": two parameters with only the first
    // described, as x, give "Name(x, ...)".
    text += i < params.size() ? params[i].name : "...";
  }
  return text + ")";
}

// Base fields come first, the opposite order to FindField, and a hidden base field is visited as
// well.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (const FieldInfo& f : fields) fn(f);
}

// Adding a second type under the same name replaces the first.
void TypeRegistry::Add(const TypeInfo& type) { Registry()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

}  // namespace engine
