/*
 * Holds a shader with its colour, blend mode and named float and vector parameters. The parameters
 * are plain lists searched from the front: the setters overwrite an entry of the same name, so
 * they add no duplicates, and if a list was filled directly with two of one name, the first wins.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

void MaterialFloat::Describe(TypeBuilder<MaterialFloat>& type) {
  type.Field("name", &MaterialFloat::name);
  type.Field("value", &MaterialFloat::value);
}

void MaterialVector::Describe(TypeBuilder<MaterialVector>& type) {
  type.Field("name", &MaterialVector::name);
  type.Field("value", &MaterialVector::value);
}

void Material::Describe(TypeBuilder<Material>& type) {
  type.Field("shader", &Material::shader);
  type.Field("color", &Material::color);
  type.Field("floats", &Material::floats);
  type.Field("vectors", &Material::vectors);
  type.Field("blend", &Material::blend);
  type.Field("doubleSided", &Material::doubleSided);
}

// The shader stays shared while both parameter lists are copied, so SetFloat on the clone leaves
// the original alone. A new field of Material must be copied here too, or clones lose it.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>();
  copy->shader = shader;
  copy->color = color;
  copy->floats = floats;
  copy->vectors = vectors;
  copy->blend = blend;
  copy->doubleSided = doubleSided;
  copy->name_ = Name() + " (copy)";
  return copy;
}

namespace {
// List deduces to a const type inside the const getters, so one search serves reading and writing.
template <class List>
auto FindNamed(List& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}
}  // namespace

void Material::SetFloat(std::string_view name, float value) {
  auto it = FindNamed(floats, name);
  if (it != floats.end()) {
    it->value = value;
  } else {
    floats.push_back({std::string(name), value});
  }
}

// A returned fallback looks the same as a stored value equal to it; HasFloat tells them apart.
float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = FindNamed(floats, name);
  return it != floats.end() ? it->value : fallback;
}

bool Material::HasFloat(std::string_view name) const { return FindNamed(floats, name) != floats.end(); }

void Material::SetVector(std::string_view name, glm::vec4 value) {
  auto it = FindNamed(vectors, name);
  if (it != vectors.end()) {
    it->value = value;
  } else {
    vectors.push_back({std::string(name), value});
  }
}

glm::vec4 Material::GetVector(std::string_view name, glm::vec4 fallback) const {
  auto it = FindNamed(vectors, name);
  return it != vectors.end() ? it->value : fallback;
}

bool Material::HasVector(std::string_view name) const { return FindNamed(vectors, name) != vectors.end(); }

}  // namespace engine
