// How one field type is read from JSON, written to JSON and copied on instantiation.
//
// FieldTraits<V> has three static functions:
//   Read(const Json&, V&, ReadContext&)   reads data into the value, reporting problems to the context;
//   Write(Json&, const V&)                 writes a readable form (used by dumps);
//   Copy(const V& from, V& to, CopyContext&) copies on instantiation, remapping references.
// The engine provides them for bool, integers, floats, strings, enums, GLM vectors and
// quaternions, std::vector, records, Ref<T> (an object in the same file, {"ref": id}), shared
// data assets (by path), templates (TemplateRef, by path) and bindable events. Packages add their
// own value types by specialising FieldTraits. Only this header's callers see the JSON type
// declared, not the whole JSON library: the work is done by non-template helpers.
#pragma once

#include <cstdint>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/fwd.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;
struct TypeInfo;
class Template;
template <class T>
const TypeInfo& TypeOf();

/// What a field reader reports to and asks of the loader of the file being read.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// Logs an error naming the file and the JSON path being read; the field keeps its value.
  virtual void Error(std::string_view what) = 0;
  virtual void Warning(std::string_view what) = 0;
  /// Enters and leaves a member or element, for the paths named in messages.
  virtual void Push(std::string_view key) = 0;
  virtual void Push(std::size_t index) = 0;
  virtual void Pop() = 0;
  /// Asks for the object or component with this file id; `assign` gets it once the whole file is
  /// read (or is not called, with an error, when the id is dangling or of the wrong class).
  virtual void ResolveRef(const Json& id, const TypeInfo& expected, std::function<void(Object*)> assign) = 0;
  /// Runs `check` once every reference asked for so far has been resolved, with the context placed
  /// where it was asked, so that its errors name that place; it may ask for references of its own.
  /// Contexts without references run it at once.
  virtual void AfterReferences(std::function<void(ReadContext&)> check) { check(*this); }
  /// The data asset at this path, loaded once and shared, or null (with an error).
  virtual std::shared_ptr<Object> LoadAsset(std::string_view path, const TypeInfo& expected) = 0;
  /// The template at this path, loaded once and shared, or null (with an error).
  virtual std::shared_ptr<Template> LoadTemplate(std::string_view path) = 0;
  /// The template at this path, shared, read when its root is first asked for; null (with an
  /// error) when there is no such file. Contexts that cannot defer load it at once.
  virtual std::shared_ptr<Template> LoadTemplateLater(std::string_view path) { return LoadTemplate(path); }
};

/// What a field copy asks of the instantiation in progress.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  /// The copy of an object inside the copied hierarchy, or the object itself when it is outside.
  virtual Object* Remap(Object* original) = 0;
};

struct FieldOps {
  void (*read)(const Json&, void*, ReadContext&) = nullptr;
  void (*write)(Json&, const void*) = nullptr;
  void (*copy)(const void*, void*, CopyContext&) = nullptr;
};

template <class V, class Enable = void>
struct FieldTraits;  // specialised per value type

template <class V>
FieldOps FieldOpsFor() {
  FieldOps ops;
  ops.read = [](const Json& j, void* p, ReadContext& c) { FieldTraits<V>::Read(j, *static_cast<V*>(p), c); };
  ops.write = [](Json& j, const void* p) { FieldTraits<V>::Write(j, *static_cast<const V*>(p)); };
  ops.copy = [](const void* from, void* to, CopyContext& c) {
    FieldTraits<V>::Copy(*static_cast<const V*>(from), *static_cast<V*>(to), c);
  };
  return ops;
}

// Non-template helpers behind the traits, defined with the JSON library in one source file.
namespace json {
bool IsArray(const Json& j);
bool IsNull(const Json& j);
/// True when `j` is a number that a float can hold (1e300 is a number, but not a float).
bool IsFloat(const Json& j);
/// True when `j` has the shape of a reference to an object of the same file, {"ref": id}.
bool IsRef(const Json& j);
/// How messages name the kind of a value: "a string", "an integer", "null", ...
std::string KindOf(const Json& j);
std::size_t Size(const Json& j);
const Json& At(const Json& j, std::size_t index);
void MakeArray(Json& j);
Json& Append(Json& j);
/// Reads a JSON string into `out`; false (with an error) when it is not a string.
bool ReadString(const Json& j, std::string& out, ReadContext& c);
void WriteString(Json& j, std::string_view s);
void WriteNull(Json& j);
void WriteRef(Json& j, ObjectId id);
/// Writes a data asset's path, or null.
void WriteAssetPath(Json& j, const Object* asset);
/// Reads a whole number from `min` to `max`; false (with an error) for anything else: a fraction,
/// a number out of that range, another kind of value. Enums pass the names of their values
/// (`names`, which may be empty): a name is looked up there, and a number must then be one of the
/// names' positions.
bool ReadInteger(const Json& j, std::int64_t& out, std::int64_t min, std::int64_t max,
                 const std::vector<std::string_view>& names, ReadContext& c);
void WriteInteger(Json& j, std::int64_t v);
/// Reads `count` floats from a number array; false (with an error) on a mismatch.
bool ReadFloats(const Json& j, float* out, std::size_t count, ReadContext& c);
void WriteFloats(Json& j, const float* in, std::size_t count);
/// Reads a record's members by its type's fields, warning about unknown keys.
void ReadRecord(const Json& j, void* record, const TypeInfo& type, ReadContext& c);
void WriteRecord(Json& j, const void* record, const TypeInfo& type);
void CopyRecord(const void* from, void* to, const TypeInfo& type, CopyContext& c);
}  // namespace json

template <>
struct FieldTraits<bool> {
  static void Read(const Json& j, bool& v, ReadContext& c);
  static void Write(Json& j, const bool& v);
  static void Copy(const bool& from, bool& to, CopyContext&) { to = from; }
};
template <>
struct FieldTraits<float> {
  static void Read(const Json& j, float& v, ReadContext& c);
  static void Write(Json& j, const float& v);
  static void Copy(const float& from, float& to, CopyContext&) { to = from; }
};
template <>
struct FieldTraits<double> {
  static void Read(const Json& j, double& v, ReadContext& c);
  static void Write(Json& j, const double& v);
  static void Copy(const double& from, double& to, CopyContext&) { to = from; }
};
template <>
struct FieldTraits<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& c) { json::ReadString(j, v, c); }
  static void Write(Json& j, const std::string& v) { json::WriteString(j, v); }
  static void Copy(const std::string& from, std::string& to, CopyContext&) { to = from; }
};

/// Names of an enum's values, in order from 0, for files that name them; specialise to provide.
template <class E>
struct EnumNames {
  static std::vector<std::string_view> Names() { return {}; }
};

/// Integers and enums (enums by number, or by name when EnumNames is specialised). A number that
/// the field's type cannot hold, or that names no value of the enum, is an error and leaves the
/// field as it was: nothing is narrowed or wrapped silently. (Unsigned 64-bit fields hold at most
/// the largest signed 64-bit number.)
template <class V>
struct FieldTraits<V, std::enable_if_t<(std::is_integral_v<V> && !std::is_same_v<V, bool>) || std::is_enum_v<V>>> {
  static void Read(const Json& j, V& v, ReadContext& c) {
    using Stored = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::type_identity<V>>::type;
    constexpr std::int64_t kMin = static_cast<std::int64_t>(std::numeric_limits<Stored>::min());
    constexpr std::int64_t kMax = std::numeric_limits<Stored>::max() > static_cast<std::uint64_t>(INT64_MAX)
                                      ? INT64_MAX
                                      : static_cast<std::int64_t>(std::numeric_limits<Stored>::max());
    std::int64_t n = 0;
    std::vector<std::string_view> names;
    if constexpr (std::is_enum_v<V>) names = EnumNames<V>::Names();
    if (json::ReadInteger(j, n, kMin, kMax, names, c)) v = static_cast<V>(n);
  }
  static void Write(Json& j, const V& v) { json::WriteInteger(j, static_cast<std::int64_t>(v)); }
  static void Copy(const V& from, V& to, CopyContext&) { to = from; }
};

/// GLM vectors as number arrays ([x, y, z]); colours are vec4 ([r, g, b, a]).
template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(const Json& j, V& v, ReadContext& c) {
    float f[N];
    if (json::ReadFloats(j, f, N, c))
      for (int i = 0; i < N; ++i) v[i] = f[i];
  }
  static void Write(Json& j, const V& v) {
    float f[N];
    for (int i = 0; i < N; ++i) f[i] = v[i];
    json::WriteFloats(j, f, N);
  }
  static void Copy(const V& from, V& to, CopyContext&) { to = from; }
};

/// Rotations as Euler angles in degrees ([x, y, z], applied z, x, y) or as [x, y, z, w].
template <>
struct FieldTraits<glm::quat> {
  static void Read(const Json& j, glm::quat& v, ReadContext& c);
  static void Write(Json& j, const glm::quat& v);
  static void Copy(const glm::quat& from, glm::quat& to, CopyContext&) { to = from; }
};

template <class V>
struct FieldTraits<std::vector<V>> {
  static void Read(const Json& j, std::vector<V>& v, ReadContext& c) {
    if (!json::IsArray(j)) {
      c.Error("expected an array");
      return;
    }
    v.assign(json::Size(j), V{});
    for (std::size_t i = 0; i < v.size(); ++i) {
      c.Push(i);
      FieldTraits<V>::Read(json::At(j, i), v[i], c);
      c.Pop();
    }
  }
  static void Write(Json& j, const std::vector<V>& v) {
    json::MakeArray(j);
    for (const V& e : v) FieldTraits<V>::Write(json::Append(j), e);
  }
  static void Copy(const std::vector<V>& from, std::vector<V>& to, CopyContext& c) {
    to.assign(from.size(), V{});
    for (std::size_t i = 0; i < from.size(); ++i) FieldTraits<V>::Copy(from[i], to[i], c);
  }
};

/// A plain struct that declared itself with M3D_RECORD and describes its fields.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_class_v<V> && !std::is_base_of_v<Object, V> &&
                                       requires { V::kTypeName; }>> {
  static void Read(const Json& j, V& v, ReadContext& c) { json::ReadRecord(j, &v, TypeOf<V>(), c); }
  static void Write(Json& j, const V& v) { json::WriteRecord(j, &v, TypeOf<V>()); }
  static void Copy(const V& from, V& to, CopyContext& c) { json::CopyRecord(&from, &to, TypeOf<V>(), c); }
};

/// A reference to an object or component of the same file: {"ref": id}, or null.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, ReadContext& c) {
    if (json::IsNull(j)) {
      v.Reset();
      return;
    }
    c.ResolveRef(j, TypeOf<T>(), [&v](Object* target) { v = Ref<T>(static_cast<T*>(target)); });
  }
  static void Write(Json& j, const Ref<T>& v) { json::WriteRef(j, v.Id()); }
  static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& c) {
    T* target = from.Get();
    to = target ? Ref<T>(static_cast<T*>(c.Remap(target))) : Ref<T>();
  }
};

/// A shared data asset, by its path under the assets folder ("items/kinds/wheel.json"), or null.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& c) {
    if (json::IsNull(j)) {
      v.reset();
      return;
    }
    std::string path;
    if (!json::ReadString(j, path, c)) return;
    v = std::static_pointer_cast<T>(c.LoadAsset(path, TypeOf<T>()));
  }
  static void Write(Json& j, const std::shared_ptr<T>& v) { json::WriteAssetPath(j, v.get()); }
  static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, CopyContext&) { to = from; }
};

}  // namespace engine
