// Small glTF models written by tests: geometry in one binary buffer, the document as JSON that a
// test may edit to break it, and the file as .glb (one container) or .gltf (JSON with the buffer
// in a data URI or a .bin beside it).
//
//   GltfFile file;
//   file.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
//   folder.Write("a.glb", file.Glb());
#pragma once

#include <cstdint>
#include <cstring>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::testing {

class GltfFile {
 public:
  nlohmann::json json = {{"asset", {{"version", "2.0"}}},
                         {"scene", 0},
                         {"scenes", {{{"nodes", nlohmann::json::array()}}}},
                         {"nodes", nlohmann::json::array()},
                         {"meshes", nlohmann::json::array()},
                         {"accessors", nlohmann::json::array()},
                         {"bufferViews", nlohmann::json::array()},
                         {"buffers", nlohmann::json::array()}};
  std::vector<unsigned char> bin;

  template <class T>
  static std::vector<unsigned char> Bytes(const std::vector<T>& values) {
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
  }

  /// Appends bytes to the buffer (4-byte aligned) as a new buffer view; returns its index.
  int AddView(const std::vector<unsigned char>& bytes) {
    while (bin.size() % 4 != 0) bin.push_back(0);
    json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes.size()}});
    bin.insert(bin.end(), bytes.begin(), bytes.end());
    return static_cast<int>(json["bufferViews"].size()) - 1;
  }

  /// A new accessor over a new view of `bytes`; returns its index.
  int AddAccessor(const std::vector<unsigned char>& bytes, int componentType, const std::string& type,
                  std::size_t count, bool normalized = false) {
    nlohmann::json a = {
        {"bufferView", AddView(bytes)}, {"componentType", componentType}, {"type", type}, {"count", count}};
    if (normalized) a["normalized"] = true;
    json["accessors"].push_back(a);
    return static_cast<int>(json["accessors"].size()) - 1;
  }

  int AddPositions(const std::vector<glm::vec3>& positions) {
    std::vector<float> floats;
    for (glm::vec3 p : positions) floats.insert(floats.end(), {p.x, p.y, p.z});
    return AddAccessor(Bytes(floats), 5126, "VEC3", positions.size());
  }

  int AddMaterial(glm::vec4 baseColor, const std::string& alphaMode = "OPAQUE",
                  const std::string& name = "") {
    json["materials"].push_back(
        {{"name", name},
         {"alphaMode", alphaMode},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {baseColor.r, baseColor.g, baseColor.b, baseColor.a}}}}});
    return static_cast<int>(json["materials"].size()) - 1;
  }

  /// A primitive of triangles over the positions (and indices, when given), with a material or
  /// none; extra attributes as {"COLOR_0": accessor}. Returns the primitive's JSON for the caller
  /// to add to a mesh with AddMesh().
  nlohmann::json Triangles(const std::vector<glm::vec3>& positions,
                           const std::vector<std::uint16_t>& indices = {}, int material = -1,
                           nlohmann::json attributes = nlohmann::json::object()) {
    attributes["POSITION"] = AddPositions(positions);
    nlohmann::json p = {{"attributes", attributes}};
    if (!indices.empty()) p["indices"] = AddAccessor(Bytes(indices), 5123, "SCALAR", indices.size());
    if (material >= 0) p["material"] = material;
    return p;
  }

  /// A mesh of the primitives on a new root node of the scene (with `node` keys such as
  /// "translation" added to it); returns the node's index.
  int AddMesh(const std::vector<nlohmann::json>& primitives, nlohmann::json node = nlohmann::json::object()) {
    json["meshes"].push_back({{"primitives", primitives}});
    node["mesh"] = json["meshes"].size() - 1;
    json["nodes"].push_back(node);
    const int index = static_cast<int>(json["nodes"].size()) - 1;
    json["scenes"][0]["nodes"].push_back(index);
    return index;
  }

  /// One primitive of triangles on a root node: the usual small model.
  int AddTriangles(const std::vector<glm::vec3>& positions, const std::vector<std::uint16_t>& indices = {},
                   int material = -1) {
    return AddMesh({Triangles(positions, indices, material)});
  }

  /// The document with its one buffer at `uri` ("" for the .glb's own chunk).
  std::string Json(const std::string& uri = "") const {
    nlohmann::json document = json;
    if (!bin.empty() && document["buffers"].empty()) {
      nlohmann::json buffer = {{"byteLength", bin.size()}};
      if (!uri.empty()) buffer["uri"] = uri;
      document["buffers"].push_back(buffer);
    }
    return document.dump();
  }

  /// A .gltf whose buffer is inside it as base64.
  std::string GltfEmbedded() const { return Json("data:application/octet-stream;base64," + Base64(bin)); }

  /// The .glb container: header, JSON chunk, BIN chunk.
  std::string Glb() const {
    std::string text = Json();
    while (text.size() % 4 != 0) text += ' ';
    std::vector<unsigned char> data = bin;
    while (data.size() % 4 != 0) data.push_back(0);
    std::string out;
    auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const std::uint32_t total = 12 + 8 + static_cast<std::uint32_t>(text.size()) +
                                (data.empty() ? 0 : 8 + static_cast<std::uint32_t>(data.size()));
    out += "glTF";
    u32(2);
    u32(total);
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);
    out += text;
    if (!data.empty()) {
      u32(static_cast<std::uint32_t>(data.size()));
      u32(0x004E4942);
      out.append(reinterpret_cast<const char*>(data.data()), data.size());
    }
    return out;
  }

  std::string Bin() const { return std::string(bin.begin(), bin.end()); }

 private:
  static std::string Base64(const std::vector<unsigned char>& data) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
      std::uint32_t v = data[i] << 16;
      if (i + 1 < data.size()) v |= data[i + 1] << 8;
      if (i + 2 < data.size()) v |= data[i + 2];
      out += digits[(v >> 18) & 63];
      out += digits[(v >> 12) & 63];
      out += i + 1 < data.size() ? digits[(v >> 6) & 63] : '=';
      out += i + 2 < data.size() ? digits[v & 63] : '=';
    }
    return out;
  }
};

}  // namespace engine::testing
