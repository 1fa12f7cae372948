/*
 * Converts described fields between JSON values and C++ memory, and copies them from record to
 * record. ReadRecord, WriteRecord and CopyRecord walk a TypeInfo and hand each field to its own
 * ops, while the json helpers and the FieldTraits specialisations handle single values. Readers
 * report problems through the ReadContext, whose Push and Pop must stay paired because they track
 * the place being read. A single value that is refused leaves its destination as it was, so an
 * earlier value or default survives bad input.
 */
#include "engine/core/FieldTraits.h"

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
// Integers are told apart from other numbers so that messages match what the file holds: 3 is "an
// integer", 3.5 "a number".
std::string KindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    default: return "something else";
  }
}

void Expected(ReadContext& c, const char* what, const Json& got) {
  c.Error(std::string("expected ") + what + ", got " + KindOf(got));
}

// "Tap (0), DragNDrop (1)".
std::string NameList(const std::vector<std::string_view>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : ", ") + std::string(names[i]) + " (" + std::to_string(i) + ")";
  }
  return list;
}

// A number read into a float must land inside the float's range: 1e300 is an error, not infinity.
bool ReadFiniteFloat(const Json& j, float& out, ReadContext& c) {
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    c.Error("number " + j.dump() + " is out of the range of a float");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}
}  // namespace

namespace json {
bool IsArray(const Json& j) { return j.is_array(); }
bool IsNull(const Json& j) { return j.is_null(); }
// Applies the same limit as ReadFiniteFloat but reports nothing: 1e39 is a number, yet gives false
// because the largest float is about 3.4e38.
bool IsFloat(const Json& j) {
  return j.is_number() && std::fabs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}
// Tests the shape that WriteRef produces, an object whose single key is "ref"; the kind of value
// under that key is not checked.
bool IsRef(const Json& j) { return j.is_object() && j.size() == 1 && j.contains("ref"); }
std::string KindOf(const Json& j) { return engine::KindOf(j); }
std::size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, std::size_t index) { return j.at(index); }
void MakeArray(Json& j) { j = Json::array(); }
// Adds a null placeholder for the caller to fill. The reference lasts only until the next Append
// to the same array, which may move the elements.
Json& Append(Json& j) {
  j.push_back(nullptr);
  return j.back();
}

bool ReadString(const Json& j, std::string& out, ReadContext& c) {
  if (!j.is_string()) {
    Expected(c, "a string", j);
    return false;
  }
  out = j.get<std::string>();
  return true;
}

void WriteString(Json& j, std::string_view s) { j = std::string(s); }
void WriteNull(Json& j) { j = nullptr; }
void WriteRef(Json& j, ObjectId id) {
  if (id) {
    j = Json{{"ref", id.index}};
  } else {
    j = nullptr;
  }
}

// Null is written both for a null pointer and for an object that is not a DataAsset, since the
// cast yields null in either case.
void WriteAssetPath(Json& j, const Object* asset) {
  auto* data = dynamic_cast<const DataAsset*>(asset);
  if (data) {
    j = data->AssetPath();
  } else {
    j = nullptr;
  }
}

void WriteTemplatePath(Json& j, const Template* t) {
  if (t) {
    j = t->Path();
  } else {
    j = nullptr;
  }
}

// With names, the value may be given as a name or as its index: for Tap and DragNDrop, both
// "DragNDrop" and 1 give 1. Names must match exactly, including case. `out` is assigned only on
// success.
bool ReadInteger(const Json& j, std::int64_t& out, std::int64_t min, std::int64_t max,
                 const std::vector<std::string_view>& names, ReadContext& c) {
  if (j.is_string() && !names.empty()) {
    const std::string s = j.get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) {
        out = static_cast<std::int64_t>(i);
        return true;
      }
    }
    c.Error("unknown value \"" + s + "\"; expected one of " + NameList(names));
    return false;
  }
  if (!j.is_number()) {
    Expected(c, names.empty() ? "an integer" : "an integer or a name", j);
    return false;
  }
  // Compared as the kind of number the file holds, so that nothing is converted before it is known
  // to fit (a double beyond the 64-bit range converts with undefined behaviour).
  bool fits = false;
  std::int64_t n = 0;
  // Must come before the is_number_integer() test, which is also true for unsigned values; a
  // number above the signed 64-bit maximum would there be converted to a negative one.
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.get<std::uint64_t>();
    fits = max >= 0 && u <= static_cast<std::uint64_t>(max);
    n = fits ? static_cast<std::int64_t>(u) : 0;
  } else if (j.is_number_integer()) {
    n = j.get<std::int64_t>();
    fits = n >= min && n <= max;
  } else {
    const double d = j.get<double>();
    // A whole number written as a float is accepted, so 3.0 goes on as 3 while 2.5 stops here.
    if (std::floor(d) != d) {
      c.Error("expected an integer, got " + j.dump());
      return false;
    }
    // The largest int64 rounds up to 2^63 as a double, so comparing with `max` alone would let
    // 2^63 through to a cast that cannot hold it. The 9.2e18 bound lies below that.
    fits = d >= static_cast<double>(min) && d <= static_cast<double>(max) && std::fabs(d) < 9.2e18;
    n = fits ? static_cast<std::int64_t>(d) : 0;
  }
  // Being within min and max is not enough for a named value: with two names, 2 may fit the
  // integer type but has no name.
  if (fits && !names.empty() && (n < 0 || n >= static_cast<std::int64_t>(names.size()))) {
    c.Error("unknown value " + j.dump() + "; expected one of " + NameList(names));
    return false;
  }
  if (!fits) {
    if (!names.empty()) {
      c.Error("unknown value " + j.dump() + "; expected one of " + NameList(names));
    } else {
      c.Error("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + j.dump());
    }
    return false;
  }
  out = n;
  return true;
}

void WriteInteger(Json& j, std::int64_t v) { j = v; }

bool ReadFloats(const Json& j, float* out, std::size_t count, ReadContext& c) {
  if (!j.is_array() || j.size() != count) {
    c.Error("expected an array of " + std::to_string(count) + " numbers, got " +
            (j.is_array() ? "an array of " + std::to_string(j.size()) : KindOf(j)));
    return false;
  }
  // Elements are gathered here first, so that a bad third number does not leave the first two
  // already written to `out`.
  std::vector<float> read(count);
  for (std::size_t i = 0; i < count; ++i) {
    c.Push(i);
    // The index is pushed around each element so that an error names the element; Pop runs before
    // the early return to keep the context balanced.
    const bool ok = j[i].is_number() ? ReadFiniteFloat(j[i], read[i], c) : (Expected(c, "a number", j[i]), false);
    c.Pop();
    if (!ok) return false;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = read[i];
  return true;
}

void WriteFloats(Json& j, const float* in, std::size_t count) {
  j = Json::array();
  for (std::size_t i = 0; i < count; ++i) j.push_back(in[i]);
}

// Goes by the keys present in the JSON, so a field that is not mentioned keeps its current value,
// and one bad field does not stop the others from being read.
void ReadRecord(const Json& j, void* record, const TypeInfo& type, ReadContext& c) {
  if (!j.is_object()) {
    Expected(c, "an object", j);
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = type.FindField(it.key());
    // Pushed before the field is checked, so that the warning about an unknown key carries its
    // place too.
    c.Push(it.key());
    if (!field) {
      c.Warning("unknown field of " + type.name + "; ignored");
    } else {
      void* target = field->access(record);
      field->ops.read(it.value(), target, c);
      // The clamp works on the stored value, so it has to follow the read; it also runs when the
      // read was refused and the old value remained.
      if (field->clamp && field->clamp(target)) c.Warning("value out of range; clamped");
    }
    c.Pop();
  }
}

void WriteRecord(Json& j, const void* record, const TypeInfo& type) {
  j = Json::object();
  type.ForEachField([&](const FieldInfo& field) {
    // Indexing with the name creates the member as null, and the field's write then fills it in
    // place.
    field.ops.write(j[field.name], field.access(const_cast<void*>(record)));
  });
}

void CopyRecord(const void* from, void* to, const TypeInfo& type, CopyContext& c) {
  type.ForEachField([&](const FieldInfo& field) {
    field.ops.copy(field.access(const_cast<void*>(from)), field.access(to), c);
  });
}
}  // namespace json

// Strict: 0, 1 and "true" are errors, not converted.
void FieldTraits<bool>::Read(const Json& j, bool& v, ReadContext& c) {
  if (j.is_boolean()) {
    v = j.get<bool>();
  } else {
    Expected(c, "true or false", j);
  }
}
void FieldTraits<bool>::Write(Json& j, const bool& v) { j = v; }

void FieldTraits<float>::Read(const Json& j, float& v, ReadContext& c) {
  if (j.is_number()) {
    // The result can be ignored, because a failure has already been reported and has left `v`
    // alone.
    ReadFiniteFloat(j, v, c);
  } else {
    Expected(c, "a number", j);
  }
}
void FieldTraits<float>::Write(Json& j, const float& v) { j = v; }

void FieldTraits<double>::Read(const Json& j, double& v, ReadContext& c) {
  if (j.is_number()) {
    v = j.get<double>();
  } else {
    Expected(c, "a number", j);
  }
}
void FieldTraits<double>::Write(Json& j, const double& v) { j = v; }

void FieldTraits<glm::quat>::Read(const Json& j, glm::quat& v, ReadContext& c) {
  if (j.is_array() && j.size() == 4) {
    float f[4];
    // The file order is x, y, z, w, but the glm constructor takes w first. Normalizing lets a
    // hand-typed or rounded quaternion still give a pure rotation.
    if (json::ReadFloats(j, f, 4, c)) v = glm::normalize(glm::quat(f[3], f[0], f[1], f[2]));
    return;
  }
  float e[3];
  if (!j.is_array() || j.size() != 3) {
    c.Error("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], got " +
            (j.is_array() ? "an array of " + std::to_string(j.size()) : KindOf(j)));
    return;
  }
  if (json::ReadFloats(j, e, 3, c)) v = Math::FromEuler({e[0], e[1], e[2]});
}

// Always written as three Euler angles in degrees, even if the value was read from four numbers;
// Read accepts both forms.
void FieldTraits<glm::quat>::Write(Json& j, const glm::quat& v) {
  glm::vec3 e = Math::ToEuler(v);
  j = Json::array({e.x, e.y, e.z});
}

}  // namespace engine
