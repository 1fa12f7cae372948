#include "engine/core/FieldTraits.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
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
}  // namespace

namespace json {
bool IsArray(const Json& j) { return j.is_array(); }
bool IsNull(const Json& j) { return j.is_null(); }
std::size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, std::size_t index) { return j.at(index); }
void MakeArray(Json& j) { j = Json::array(); }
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

bool ReadInteger(const Json& j, std::int64_t& out, const std::vector<std::string_view>& names, ReadContext& c) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    out = j.get<std::int64_t>();
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::floor(d) == d) {
      out = static_cast<std::int64_t>(d);
      return true;
    }
  }
  if (j.is_string() && !names.empty()) {
    const std::string s = j.get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) {
        out = static_cast<std::int64_t>(i);
        return true;
      }
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    c.Error("unknown value \"" + s + "\"; expected one of " + list);
    return false;
  }
  Expected(c, names.empty() ? "an integer" : "an integer or a name", j);
  return false;
}

void WriteInteger(Json& j, std::int64_t v) { j = v; }

bool ReadFloats(const Json& j, float* out, std::size_t count, ReadContext& c) {
  if (!j.is_array() || j.size() != count) {
    c.Error("expected an array of " + std::to_string(count) + " numbers, got " +
            (j.is_array() ? "an array of " + std::to_string(j.size()) : KindOf(j)));
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) {
      c.Push(i);
      Expected(c, "a number", j[i]);
      c.Pop();
      return false;
    }
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = j[i].get<float>();
  return true;
}

void WriteFloats(Json& j, const float* in, std::size_t count) {
  j = Json::array();
  for (std::size_t i = 0; i < count; ++i) j.push_back(in[i]);
}

void ReadRecord(const Json& j, void* record, const TypeInfo& type, ReadContext& c) {
  if (!j.is_object()) {
    Expected(c, "an object", j);
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = type.FindField(it.key());
    c.Push(it.key());
    if (!field) {
      c.Warning("unknown field of " + type.name + "; ignored");
    } else {
      void* target = field->access(record);
      field->ops.read(it.value(), target, c);
      if (field->clamp && field->clamp(target)) c.Warning("value out of range; clamped");
    }
    c.Pop();
  }
}

void WriteRecord(Json& j, const void* record, const TypeInfo& type) {
  j = Json::object();
  type.ForEachField([&](const FieldInfo& field) {
    field.ops.write(j[field.name], field.access(const_cast<void*>(record)));
  });
}

void CopyRecord(const void* from, void* to, const TypeInfo& type, CopyContext& c) {
  type.ForEachField([&](const FieldInfo& field) {
    field.ops.copy(field.access(const_cast<void*>(from)), field.access(to), c);
  });
}
}  // namespace json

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
    v = j.get<float>();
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

void FieldTraits<glm::quat>::Write(Json& j, const glm::quat& v) {
  glm::vec3 e = Math::ToEuler(v);
  j = Json::array({e.x, e.y, e.z});
}

}  // namespace engine
