/*
 * Converts geometry to glb bytes and back through an in-memory tinygltf model. On the way out,
 * GlbBytes turns each surface that has triangles into a primitive whose vertex and index data a
 * BufferWriter appends to one shared buffer, and WriteGlb puts the finished bytes on disk. On the
 * way in, ReadGlb lets tinygltf parse the container, then ReadPrimitive decodes each primitive
 * through ReadAccessor and merges it into one of two surfaces chosen by its material. Failures
 * travel up as text: the inner functions say what is wrong and where in the model, and ReadGlb
 * puts the file's name in front.
 */
#include "tools/modelbuilder/GlbFile.h"

#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace modelbuilder {
namespace {

// These two tell a loader which kind of GPU buffer a view is meant for: vertex attributes or
// indices.
constexpr int kArrayBuffer = 34962;         // GL_ARRAY_BUFFER
constexpr int kElementArrayBuffer = 34963;  // GL_ELEMENT_ARRAY_BUFFER

// Appends views and accessors of one model's data to a single buffer.
class BufferWriter {
 public:
  // Creates buffer 0, which View fills and refers to by number, so a model gets one writer, and
  // the model must outlive it.
  explicit BufferWriter(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

  // Copies the bytes to the end of the buffer and returns the new view's index, which Accessor
  // takes as its first argument.
  int View(const void* data, std::size_t bytes, int target) {
    std::vector<unsigned char>& out = model_.buffers.front().data;
    // Padding is added before byteOffset is taken, so the offset points past it. After three
    // 16-bit indices (6 bytes) two zeros follow and the next view starts at 8, a multiple of the 4
    // bytes that floats and 32-bit indices need.
    out.resize((out.size() + 3) & ~std::size_t{3}, 0);  // every view starts 4-byte aligned
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = out.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* begin = static_cast<const unsigned char*>(data);
    out.insert(out.end(), begin, begin + bytes);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
  }

  // Describes how a view's bytes are to be read and returns the accessor's index, the number a
  // primitive stores. min and max stay empty except for positions, where glTF requires them.
  int Accessor(int view, int componentType, int type, std::size_t count, std::vector<double> min = {},
               std::vector<double> max = {}) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    accessor.minValues = std::move(min);
    accessor.maxValues = std::move(max);
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
  }

 private:
  tinygltf::Model& model_;
};

// Adds a material and returns its index. The base colour factor is white because glTF multiplies
// it with COLOR_0, so the vertex colours come through unchanged. Without BLEND the alpha mode
// stays opaque and vertex alpha is ignored; ReadGlb also relies on that mode to pick the surface
// when reading back.
int AddMaterial(tinygltf::Model& model, bool seeThrough) {
  tinygltf::Material material;
  material.name = seeThrough ? "seeThrough" : "opaque";
  material.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
  material.pbrMetallicRoughness.metallicFactor = 0.0;
  material.pbrMetallicRoughness.roughnessFactor = 1.0;
  if (seeThrough) material.alphaMode = "BLEND";
  model.materials.push_back(material);
  return static_cast<int>(model.materials.size() - 1);
}

// Splits the surface's vertices into one tightly packed array per attribute, stores each as its
// own view and accessor, and adds the primitive to the mesh. It expects a surface with triangles;
// GlbBytes skips empty ones.
void AddPrimitive(tinygltf::Model& model, BufferWriter& writer, tinygltf::Mesh& mesh,
                  const ModelSurface& surface, bool seeThrough) {
  std::vector<float> positions, normals, colors;
  std::vector<double> min(3, 0.0), max(3, 0.0);
  for (std::size_t i = 0; i < surface.vertices.size(); ++i) {
    const ModelVertex& v = surface.vertices[i];
    for (int k = 0; k < 3; ++k) {
      positions.push_back(v.position[k]);
      normals.push_back(v.normal[k]);
      // The first vertex replaces the starting zeros; otherwise a surface with x from 2 to 5 would
      // report a minimum of 0.
      min[k] = i == 0 ? v.position[k] : std::min<double>(min[k], v.position[k]);
      max[k] = i == 0 ? v.position[k] : std::max<double>(max[k], v.position[k]);
    }
    for (int k = 0; k < 4; ++k) colors.push_back(v.color[k]);
  }
  const std::size_t count = surface.vertices.size();
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.material = AddMaterial(model, seeThrough);
  primitive.attributes["POSITION"] =
      writer.Accessor(writer.View(positions.data(), positions.size() * sizeof(float), kArrayBuffer),
                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count, min, max);
  primitive.attributes["NORMAL"] =
      writer.Accessor(writer.View(normals.data(), normals.size() * sizeof(float), kArrayBuffer),
                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
  primitive.attributes["COLOR_0"] =
      writer.Accessor(writer.View(colors.data(), colors.size() * sizeof(float), kArrayBuffer),
                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, count);
  // With 65,535 vertices the highest index is 65,534, so the 16-bit value 65,535, which glTF
  // reserves for primitive restart, never occurs. The narrowing loses nothing as long as every
  // index is below count.
  if (count <= 65535) {
    std::vector<std::uint16_t> indices(surface.indices.begin(), surface.indices.end());
    primitive.indices =
        writer.Accessor(writer.View(indices.data(), indices.size() * 2, kElementArrayBuffer),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, indices.size());
  } else {
    primitive.indices =
        writer.Accessor(writer.View(surface.indices.data(), surface.indices.size() * 4, kElementArrayBuffer),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, surface.indices.size());
  }
  mesh.primitives.push_back(primitive);
}

// One component of an accessor's element as a float (normalised integers scaled to 0..1).
float ReadComponent(const unsigned char* at, int componentType, bool normalized) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, at, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? *at / 255.0f : *at;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t s;
      std::memcpy(&s, at, 2);
      return normalized ? s / 65535.0f : s;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      std::uint32_t u;
      std::memcpy(&u, at, 4);
      return static_cast<float>(u);
    }
    default:
      return 0.0f;
  }
}

// The accessor's elements as rows of floats; nothing (with `error`) when it points outside its data.
std::optional<std::vector<std::vector<float>>> ReadAccessor(const tinygltf::Model& model, int index,
                                                            const std::string& where, std::string& error) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
    error = where + ": no accessor " + std::to_string(index);
    return std::nullopt;
  }
  const tinygltf::Accessor& accessor = model.accessors[index];
  const std::string place = "accessors[" + std::to_string(index) + "]";
  if (accessor.sparse.isSparse) {
    error = place + ": sparse accessors are not read";
    return std::nullopt;
  }
  const int components = tinygltf::GetNumComponentsInType(accessor.type);
  const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  if (components <= 0 || size <= 0) {
    error = place + ": unknown component or element type";
    return std::nullopt;
  }
  // Rows start as zeros, so an accessor without a buffer view can be returned as it stands.
  std::vector<std::vector<float>> rows(accessor.count, std::vector<float>(components, 0.0f));
  if (accessor.bufferView < 0) return rows;  // all zeros, as glTF says
  if (accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
    error = place + ": no buffer view " + std::to_string(accessor.bufferView);
    return std::nullopt;
  }
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
    error = place + ": its view has no buffer";
    return std::nullopt;
  }
  const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
  // A byteStride of 0 means that elements follow each other directly, so a VEC3 of floats advances
  // by 3 * 4 = 12 bytes. A larger stride steps over interleaved data.
  const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(components * size);
  const std::size_t start = view.byteOffset + accessor.byteOffset;
  // The last element needs only its own bytes, not a full stride: three float VEC3s at stride 16
  // need 16 * 2 + 12 = 44 bytes, not 48. The test for zero keeps count - 1 from wrapping around.
  const std::size_t needed = accessor.count == 0 ? 0 : stride * (accessor.count - 1) + components * size;
  // Two limits are checked: the elements must fit in their view, and the view in its buffer. The
  // loop below indexes the data without further checks.
  if (accessor.byteOffset + needed > view.byteLength || view.byteOffset + view.byteLength > data.size()) {
    error = place + ": reaches past the end of its data";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < accessor.count; ++i) {
    for (int k = 0; k < components; ++k)
      rows[i][k] =
          ReadComponent(&data[start + i * stride + k * size], accessor.componentType, accessor.normalized);
  }
  return rows;
}

// Appends one primitive to a surface that may already hold others. On failure the surface can be
// left with part of the primitive's vertices, so the caller must discard it, as ReadGlb does.
bool ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                   const std::string& where, ModelSurface& surface, std::string& error) {
  // tinygltf leaves the mode at -1 when it is unset, and glTF's default is a triangle list.
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
    error = where + ": not a triangle list (mode " + std::to_string(primitive.mode) + ")";
    return false;
  }
  // Gives -1 for a missing attribute, which cannot clash with a real accessor index since those
  // start at 0.
  auto attribute = [&](const char* name) {
    auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
  };
  if (attribute("POSITION") < 0) {
    error = where + ": no POSITION";
    return false;
  }
  auto positions = ReadAccessor(model, attribute("POSITION"), where, error);
  if (!positions) return false;
  std::optional<std::vector<std::vector<float>>> normals, colors;
  // Normals and colours are optional, but one that is present and unreadable fails the primitive,
  // with error already set by ReadAccessor. Where they are absent, a vertex keeps ModelVertex's
  // defaults: normal up, colour white.
  if (attribute("NORMAL") >= 0 && !(normals = ReadAccessor(model, attribute("NORMAL"), where, error)))
    return false;
  if (attribute("COLOR_0") >= 0 && !(colors = ReadAccessor(model, attribute("COLOR_0"), where, error)))
    return false;
  // Taken before any vertex is appended. Indices in the file count from the primitive's own first
  // vertex, so if the surface already holds 24 vertices, index 2 becomes 26.
  const auto base = static_cast<std::uint32_t>(surface.vertices.size());
  for (std::size_t i = 0; i < positions->size(); ++i) {
    ModelVertex v;
    const auto& p = (*positions)[i];
    if (p.size() < 3) {
      error = where + ": POSITION is not a VEC3";
      return false;
    }
    v.position = {p[0], p[1], p[2]};
    if (normals && i < normals->size() && (*normals)[i].size() >= 3)
      v.normal = {(*normals)[i][0], (*normals)[i][1], (*normals)[i][2]};
    if (colors && i < colors->size()) {
      const auto& c = (*colors)[i];
      // Components the accessor lacks become 1, so an RGB colour is fully opaque.
      v.color = {c[0], c.size() > 1 ? c[1] : 1.0f, c.size() > 2 ? c[2] : 1.0f, c.size() > 3 ? c[3] : 1.0f};
    }
    surface.vertices.push_back(v);
  }
  std::vector<std::uint32_t> indices;
  if (primitive.indices >= 0) {
    auto rows = ReadAccessor(model, primitive.indices, where, error);
    if (!rows) return false;
    for (const auto& row : *rows) indices.push_back(static_cast<std::uint32_t>(row[0]));
  } else {
    // Without indices, each run of three vertices is a triangle.
    for (std::uint32_t i = 0; i < positions->size(); ++i) indices.push_back(i);
  }
  if (indices.size() % 3 != 0) {
    error = where + ": " + std::to_string(indices.size()) + " indices do not make whole triangles";
    return false;
  }
  for (std::uint32_t index : indices) {
    // Compared with this primitive's own vertex count, before base is added; a check against the
    // whole surface would let an index reach another primitive's vertices.
    if (index >= positions->size()) {
      error = where + ": index " + std::to_string(index) + " is past its " +
              std::to_string(positions->size()) + " vertices";
      return false;
    }
    surface.indices.push_back(base + index);
  }
  return true;
}

}  // namespace

// Builds the whole glTF model in memory, then serialises it. An empty result means failure, which
// WriteGlb tests for.
std::vector<unsigned char> GlbBytes(const ModelGeometry& geometry) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "merge3d modelbuilder";
  BufferWriter writer(model);
  tinygltf::Mesh mesh;
  mesh.name = geometry.name;
  // Opaque comes first, so the see-through primitive follows it in the mesh. An empty surface adds
  // neither primitive nor material.
  if (!geometry.opaque.Empty()) AddPrimitive(model, writer, mesh, geometry.opaque, false);
  if (!geometry.seeThrough.Empty()) AddPrimitive(model, writer, mesh, geometry.seeThrough, true);
  // The mesh is copied into the model here, so its primitives must be complete by now. It becomes
  // mesh 0, which the node refers to, as the scene refers to node 0.
  model.meshes.push_back(mesh);
  tinygltf::Node node;
  node.name = geometry.name;
  node.mesh = 0;
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes = {0};
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  tinygltf::TinyGLTF gltf;
  std::ostringstream out;
  // The two flags turn pretty printing off and the binary container on.
  if (!gltf.WriteGltfSceneToStream(&model, out, false, true)) return {};
  const std::string bytes = out.str();
  return {bytes.begin(), bytes.end()};
}

bool WriteGlb(const ModelGeometry& geometry, const std::filesystem::path& file, std::string& error) {
  const std::vector<unsigned char> bytes = GlbBytes(geometry);
  if (bytes.empty()) {
    error = file.string() + ": tinygltf could not write the model";
    return false;
  }
  // Written beside and renamed, so that a failed write never leaves half a model.
  const std::filesystem::path temporary = file.string() + ".part";
  {
    // The inner block closes the stream before the rename, since Windows may refuse to rename a
    // file that is still open. trunc clears any leftover from an earlier run.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened: the stream is then already in a failed state
    // and stays so through write and flush.
    if (!out.flush()) {
      error = file.string() + ": cannot be written";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The message is built before the clean-up, because remove overwrites ec.
    error = file.string() + ": cannot be written (" + ec.message() + ")";
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::optional<GlbModel> ReadGlb(const std::vector<unsigned char>& bytes, const std::string& name,
                                std::string& error) {
  tinygltf::TinyGLTF gltf;
  tinygltf::Model model;
  std::string err, warn;
  if (!gltf.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                 static_cast<unsigned int>(bytes.size()))) {
    while (!err.empty() && err.back() == '\n') err.pop_back();
    error = name + ": " + (err.empty() ? "not a glTF binary" : err);
    return std::nullopt;
  }
  GlbModel result;
  result.geometry.name = model.meshes.empty() ? "" : model.meshes.front().name;
  // Walks the meshes directly, not the nodes, so a mesh that several nodes use is read once and
  // one that no node uses is read too.
  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    for (std::size_t p = 0; p < model.meshes[m].primitives.size(); ++p) {
      const tinygltf::Primitive& primitive = model.meshes[m].primitives[p];
      const std::string where = "meshes[" + std::to_string(m) + "].primitives[" + std::to_string(p) + "]";
      // Only BLEND counts as see-through; a primitive with no material, or with a material index
      // outside the list, goes to the opaque surface.
      const bool blends = primitive.material >= 0 &&
                          primitive.material < static_cast<int>(model.materials.size()) &&
                          model.materials[primitive.material].alphaMode == "BLEND";
      std::string reason;
      if (!ReadPrimitive(model, primitive, where,
                         blends ? result.geometry.seeThrough : result.geometry.opaque, reason)) {
        // One unreadable primitive rejects the whole model, so a caller never gets partial
        // geometry.
        error = name + ": " + reason;
        return std::nullopt;
      }
      ++result.primitiveCount;
    }
  }
  return result;
}

std::optional<GlbModel> ReadGlb(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ReadGlb(bytes, file.string(), error);
}

}  // namespace modelbuilder
