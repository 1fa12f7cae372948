// Object identity and weak handles.
//
// Every scene object, component and data asset is an Object: it gets an ObjectId (a slot index plus a
// generation) when it is made, and the slot is freed when it is deleted. A Ref<T> keeps only the
// id, so it reads as empty once its target is gone and never hands out a stale address: keep Refs
// across frames, and raw pointers only for the length of one call. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct TypeInfo;

/// Slot index plus generation. Generation 0 is the null id.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  /// The registered type of this object (its class as the field registry knows it).
  virtual const TypeInfo& Type() const = 0;

  /// The live object with this id, or null once it has been deleted.
  static Object* Find(ObjectId id);
  /// How many objects are alive (for leak checks in tests).
  static std::size_t LiveCount();

 private:
  ObjectId id_;
};

/// A weak handle to an Object of class T (or derived). Empty after its target is deleted.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}

  /// The target, or null when it is gone (or was never set).
  T* Get() const { return static_cast<T*>(Object::Find(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  /// Same target id; two empty-by-death handles to different targets still differ.
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  ObjectId id_;
};

}  // namespace engine
