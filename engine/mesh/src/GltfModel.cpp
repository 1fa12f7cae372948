// Every call into tinygltf sits in this file. Debian's package ships the library compiled; a
// build without it (the browser's) defines M3D_TINYGLTF_IMPLEMENTATION for this file alone and so
// compiles the header's implementation here, without its image codecs (textures are not read).
#if defined(M3D_TINYGLTF_IMPLEMENTATION)
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#endif
#include "engine/mesh/GltfModel.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
namespace {

namespace gltf = tinygltf;

constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1}
                                        << 30;  // a model is far smaller; a 1 GiB file is a mistake
// Bounds the recursion of ReadNode(), so that a very deep tree ends in an error and not in an
// exhausted stack. Roots have depth 0, so a chain of 257 nodes still passes.
constexpr int kMaxNodeDepth = 256;

std::string Str(std::uint64_t n) { return std::to_string(n); }

// The caller must have checked that four bytes lie at `at`. The copy allows for offsets that are
// not aligned.
std::uint32_t ReadU32(const std::vector<unsigned char>& bytes, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);  // .glb is little-endian, as are our targets
  return v;
}

// tinygltf's messages are lines ending in "\n"; ours are one line each.
std::vector<std::string> Lines(const std::string& text) {
  // Blank lines are dropped, and a last line without "\n" still counts: "a\n\nb" gives "a" and
  // "b".
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// On failure `why` is worded to follow the file's label, which the caller puts in front. An empty
// file is no failure here: it gives an empty list, which Read() reports itself.
std::optional<std::vector<unsigned char>> ReadBytes(const std::filesystem::path& file, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    why = "is a folder, not a file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    why = "cannot be read (" + ec.message() + ")";
    return std::nullopt;
  }
  // Tested before the buffer is made, so that an oversized file costs no memory.
  if (size > kMaxFileBytes) {
    why = "is " + Str(size) + " bytes, more than a model may have (" + Str(kMaxFileBytes) + ")";
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // A read that comes up short, as when the file shrank after its size was taken, fails here too.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    why = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

// External files a .gltf names are read from its own folder and below only: a file must not be
// able to make the game read whatever its paths point at.
struct FileAccess {
  std::filesystem::path folder;  // canonical

  // Resolves links and ".." first, so a path is judged by where it ends. With the folder /m,
  // /m/bin/a.bin becomes "bin/a.bin" and is allowed, while /x/a.bin becomes "../x/a.bin" and is
  // refused.
  bool Allows(const std::string& path) const {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path relative = target.lexically_relative(folder);
    // An empty result means that no relative path leads from the folder to the target, as between
    // two drives.
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
  }
};

// A file outside the folder is reported as not existing, which is why the message for a missing
// file in Read() also says where it must lie.
bool FileExists(const std::string& path, void* user) {
  std::error_code ec;
  return static_cast<FileAccess*>(user)->Allows(path) && std::filesystem::is_regular_file(path, ec);
}

// The path goes back unchanged, so "~" and environment variables in a file name are not expanded.
std::string ExpandFilePath(const std::string& path, void*) { return path; }

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  if (!static_cast<FileAccess*>(user)->Allows(path)) {
    if (err) *err = "outside the model's folder";
    return false;
  }
  std::string why;
  auto bytes = ReadBytes(path, why);
  if (!bytes) {
    if (err) *err = why;
    return false;
  }
  *out = std::move(*bytes);
  return true;
}

// Fills the writing slot of the loader's callback table; it fails whatever it is asked to write.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err = "models are only read";
  return false;
}

// Textures are not supported: images are left undecoded.
bool SkipImage(gltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
  // Reporting success lets a model with textures load; Surface() later warns about the materials
  // that use them.
  return true;
}

// The sRGB curve: a straight line near black, a power above it. Linear 0.001 gives about 0.013 and
// 0.5 gives about 0.735.
float LinearToSrgb(float c) {
  // Written as a negation because every comparison with NaN is false, so `c <= 0` would let it
  // through.
  if (!(c > 0.0f)) return 0.0f;  // NaN too
  if (c >= 1.0f) return 1.0f;    // exactly: the curve's formula rounds 1 to just below it
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Alpha is coverage and not light, so it is clamped but not put through the curve.
glm::vec4 ToDisplayColor(glm::vec4 linear) {
  return {LinearToSrgb(linear.r), LinearToSrgb(linear.g), LinearToSrgb(linear.b),
          std::clamp(linear.a, 0.0f, 1.0f)};
}

// The mirror that takes the file's frame into ours.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }

const char* TypeName(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return "SCALAR";
    case TINYGLTF_TYPE_VEC2:
      return "VEC2";
    case TINYGLTF_TYPE_VEC3:
      return "VEC3";
    case TINYGLTF_TYPE_VEC4:
      return "VEC4";
    case TINYGLTF_TYPE_MAT2:
      return "MAT2";
    case TINYGLTF_TYPE_MAT3:
      return "MAT3";
    case TINYGLTF_TYPE_MAT4:
      return "MAT4";
    default:
      return "unknown type";
  }
}

int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    case TINYGLTF_TYPE_MAT2:
      return 4;
    case TINYGLTF_TYPE_MAT3:
      return 9;
    case TINYGLTF_TYPE_MAT4:
      return 16;
    default:
      return 0;
  }
}

const char* ComponentName(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return "byte";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return "unsigned byte";
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return "short";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return "unsigned short";
    case TINYGLTF_COMPONENT_TYPE_INT:
      return "int";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return "unsigned int";
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return "float";
    case TINYGLTF_COMPONENT_TYPE_DOUBLE:
      return "double";
    default:
      return "unknown component type";
  }
}

// Double falls to 0 like an unknown type. Accessor() refuses both before it works out sizes, as no
// layout lists them.
int ComponentSize(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// What an attribute or the indices may be: element types and component types.
struct Layout {
  // Any listed type may pair with any listed component type.
  std::vector<int> types;
  std::vector<int> components;
  // For kColor this reads "a VEC3 or VEC4 of float, unsigned byte or unsigned short", worded to
  // follow "expected".
  std::string Describe() const {
    std::string text = "a ";
    for (std::size_t i = 0; i < types.size(); ++i)
      text += (i ? " or " : "") + std::string(TypeName(types[i]));
    text += " of ";
    for (std::size_t i = 0; i < components.size(); ++i)
      text +=
          (i ? (i + 1 == components.size() ? " or " : ", ") : "") + std::string(ComponentName(components[i]));
    return text;
  }
};

const Layout kVec3Float{{TINYGLTF_TYPE_VEC3}, {TINYGLTF_COMPONENT_TYPE_FLOAT}};
const Layout kUv{{TINYGLTF_TYPE_VEC2},
                 {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT}};
const Layout kColor{{TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4},
                    {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT}};
const Layout kIndices{{TINYGLTF_TYPE_SCALAR},
                      {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}};

// An accessor whose every element has been checked to lie inside its buffer.
struct CheckedAccessor {
  // Points into a buffer of the loaded model, so it is valid only while that model lives.
  const unsigned char* first = nullptr;  // null: every element is zero (an accessor without a view)
  // Bytes from the start of one element to the start of the next; more than the element's size
  // when attributes are interleaved.
  std::size_t stride = 0;
  std::size_t count = 0;
  int components = 0;
  int componentType = 0;

  // Component `c` of element `i`; unsigned integers read as normalised (0..1).
  float Component(std::size_t i, int c) const {
    if (!first) return 0.0f;
    // With three floats per element and a stride of 32, component 1 of element 2 lies at 2 * 32 +
    // 1 * 4 = byte 68.
    const unsigned char* p = first + i * stride + static_cast<std::size_t>(c * ComponentSize(componentType));
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        // Copied and not read through a cast pointer, because the file's offsets need not be
        // aligned in memory.
        std::memcpy(&v, p, 4);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        // The full range maps to 0..1, with both ends exact: 255 gives 1.
        return static_cast<float>(*p) / 255.0f;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<float>(v) / 65535.0f;
      }
      default:
        return 0.0f;
    }
  }
  // `fill` supplies the components that the accessor lacks: a VEC3 colour read with a fill of 1
  // gets alpha 1. At most four components fit, which the attribute layouts ensure.
  glm::vec4 Element(std::size_t i, glm::vec4 fill = glm::vec4(0.0f)) const {
    glm::vec4 v = fill;
    for (int c = 0; c < components; ++c) v[c] = Component(i, c);
    return v;
  }
  // Gives the raw integer, where Component() would scale it to 0..1. Without a view each index is
  // 0.
  std::uint32_t Index(std::size_t i) const {
    if (!first) return 0;
    const unsigned char* p = first + i * stride;
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      default: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
    }
  }
};

// The triangles of one material, in our frame.
struct Group {
  std::vector<MeshVertex> vertices;
  // These count from the start of this group's own vertices; Assemble() shifts them to the joined
  // list.
  std::vector<std::uint32_t> indices;
};

// Checks a loaded model and turns its default scene into one mesh.
class SceneReader {
 public:
  // Keeps references to the model and the warnings, so both must outlive the reader.
  SceneReader(const gltf::Model& model, std::string label, std::vector<std::string>& warnings)
      : model_(model), label_(std::move(label)), warnings_(warnings) {}

  const std::string& Error() const { return error_; }

  // Walks the node tree from the scene's roots; ReadPrimitive() gathers triangles in groups_ by
  // material, and Assemble() joins the groups into the mesh. The first failure ends the walk with
  // null and the reason in Error(). Meant for one call per reader, as groups_ is not cleared.
  std::shared_ptr<Mesh> Read() {
    // A required extension can change how the data must be read, so the model is refused.
    // Extensions that a file merely uses do not stop it.
    if (!model_.extensionsRequired.empty())
      return Fail("extensionsRequired",
                  model_.extensionsRequired.front() + " is needed to read this model and is not supported");
    std::vector<int> roots;
    std::string sceneWhere = "nodes";
    // The loader leaves defaultScene at -1 when the file names none, and that passes here.
    if (model_.defaultScene >= static_cast<int>(model_.scenes.size()))
      return Fail("scene", "scenes[" + Str(model_.defaultScene) + "] does not exist (the file has " +
                               Str(model_.scenes.size()) + ")");
    if (!model_.scenes.empty()) {
      // Turns the -1 of an unnamed scene into the first scene.
      const int scene = std::max(0, model_.defaultScene);
      roots = model_.scenes[scene].nodes;
      sceneWhere = "scenes[" + Str(scene) + "]";
    } else {
      // No scene: every node that is nobody's child.
      std::vector<bool> child(model_.nodes.size(), false);
      // Child indices out of range are passed over here, as ReadNode() reports them with their
      // place when it reaches them.
      for (const gltf::Node& node : model_.nodes)
        for (int c : node.children)
          if (c >= 0 && c < static_cast<int>(child.size())) child[c] = true;
      for (std::size_t i = 0; i < child.size(); ++i)
        if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < roots.size(); ++i) {
      // The walk starts from the identity and stays in glTF's frame; the mirror into ours comes
      // later, vertex by vertex.
      if (!ReadNode(roots[i], glm::mat4(1.0f), sceneWhere + ".nodes[" + Str(i) + "]", 0)) return nullptr;
    }
    return Assemble(sceneWhere);
  }

 private:
  std::nullptr_t Fail(const std::string& where, const std::string& what) {
    // Keeps the first error only. The null it returns lets functions that give a mesh write
    // `return Fail(...)`; the bool ones call it and return false.
    if (error_.empty()) error_ = label_ + ": " + where + ": " + what;
    return nullptr;
  }
  void Warn(const std::string& where, const std::string& what) {
    warnings_.push_back(label_ + ": " + where + ": " + what);
  }

  template <class T>
  bool InRange(int index, const std::vector<T>& list) const {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
  }

  bool Numbers(const std::vector<double>& values, std::size_t expected, const std::string& where) {
    // An empty list means that the file leaves the property out; it passes, and LocalTransform()
    // uses the default.
    if (!values.empty() && values.size() != expected) {
      Fail(where, "expected " + Str(expected) + " numbers, found " + Str(values.size()));
      return false;
    }
    // One infinite or NaN number in a transform would spread to all vertices below the node.
    for (double v : values) {
      if (!std::isfinite(v)) {
        Fail(where, "expected finite numbers");
        return false;
      }
    }
    return true;
  }

  bool LocalTransform(const gltf::Node& node, const std::string& where, glm::mat4& out) {
    if (!Numbers(node.matrix, 16, where + ".matrix") ||
        !Numbers(node.translation, 3, where + ".translation") ||
        !Numbers(node.rotation, 4, where + ".rotation") || !Numbers(node.scale, 3, where + ".scale"))
      return false;
    // A matrix takes the place of translation, rotation and scale, though those have been checked
    // as well.
    if (node.matrix.size() == 16) {
      // Both glTF and glm store matrices by column, so numbers 12 to 14, the translation, land in
      // out[3].
      for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
          out[column][row] = static_cast<float>(node.matrix[column * 4 + row]);
      return true;
    }
    glm::vec3 t(0.0f), s(1.0f);
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    if (node.translation.size() == 3) t = {node.translation[0], node.translation[1], node.translation[2]};
    if (node.scale.size() == 3) s = {node.scale[0], node.scale[1], node.scale[2]};
    if (node.rotation.size() == 4) {
      // glTF stores x, y, z, w, while this constructor takes w first.
      r = glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                    static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
      // A quaternion of almost no length has no direction, and normalising it would divide by
      // about zero.
      if (glm::length(r) < 1e-6f) {
        Fail(where + ".rotation", "expected a unit quaternion, found (0, 0, 0, 0)");
        return false;
      }
      // Rounded numbers in a file leave the length slightly off 1, which would make the matrix
      // stretch the model a little.
      r = glm::normalize(r);
    }
    // Read from the right: scale, then rotate, then move. With scale 2, no rotation and a move of
    // 3, x = 1 ends at 2 * 1 + 3 = 5.
    out = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
    return true;
  }

  // `parent` is the product of the transforms above this node, and `where` names the place that
  // refers to it, for the case that the index is bad. False means that Fail() has been called and
  // the whole read must stop.
  bool ReadNode(int index, const glm::mat4& parent, const std::string& where, int depth) {
    if (!InRange(index, model_.nodes)) {
      Fail(where, "nodes[" + Str(index) + "] does not exist (the file has " + Str(model_.nodes.size()) + ")");
      return false;
    }
    const std::string here = "nodes[" + Str(index) + "]";
    // path_ holds only the nodes above this one. A node reached again by another branch is
    // therefore read once more, and only one that is its own ancestor is an error.
    if (std::find(path_.begin(), path_.end(), index) != path_.end()) {
      Fail(here, "the node tree loops back to this node");
      return false;
    }
    if (depth > kMaxNodeDepth) {
      Fail(here, "the node tree nests deeper than " + Str(kMaxNodeDepth) + " levels");
      return false;
    }
    const gltf::Node& node = model_.nodes[index];
    glm::mat4 local(1.0f);
    if (!LocalTransform(node, here, local)) return false;
    // The parent stands on the left, so a point goes through the node's own transform first.
    const glm::mat4 world = parent * local;
    // Only -1 means no mesh. Other negative values go on to the range check, so that they give an
    // error and are not quietly skipped.
    if (node.mesh >= 0 || node.mesh < -1) {
      if (!InRange(node.mesh, model_.meshes)) {
        Fail(here + ".mesh", "meshes[" + Str(node.mesh) + "] does not exist (the file has " +
                                 Str(model_.meshes.size()) + ")");
        return false;
      }
      if (!ReadMesh(node.mesh, world)) return false;
    }
    path_.push_back(index);
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      if (!ReadNode(node.children[i], world, here + ".children[" + Str(i) + "]", depth + 1)) return false;
    }
    // Taken off again so that siblings do not see this node as an ancestor. A failure skips this,
    // which does no harm because the read ends there.
    path_.pop_back();
    return true;
  }

  // Checks accessor `index` against its view and buffer, and that it has one of the layouts.
  bool Accessor(int index, const Layout& layout, const std::string& use, CheckedAccessor& out) {
    if (!InRange(index, model_.accessors)) {
      Fail(use, "accessors[" + Str(index) + "] does not exist (the file has " + Str(model_.accessors.size()) +
                    ")");
      return false;
    }
    const std::string where = "accessors[" + Str(index) + "] (" + use + ")";
    const gltf::Accessor& a = model_.accessors[index];
    // The layout is checked before any size is worked out: a listed component type has a size
    // above zero, which keeps the stride that is divided by below from being zero.
    const bool typeOk = std::find(layout.types.begin(), layout.types.end(), a.type) != layout.types.end();
    const bool componentOk = std::find(layout.components.begin(), layout.components.end(), a.componentType) !=
                             layout.components.end();
    if (!typeOk || !componentOk) {
      Fail(where, "expected " + layout.Describe() + ", found a " + TypeName(a.type) + " of " +
                      ComponentName(a.componentType));
      return false;
    }
    if (a.sparse.isSparse) {
      Fail(where, "sparse accessors are not supported");
      return false;
    }
    out = {};
    out.count = a.count;
    out.components = ComponentCount(a.type);
    out.componentType = a.componentType;
    const std::uint64_t elementSize = static_cast<std::uint64_t>(out.components) *
                                      static_cast<std::uint64_t>(ComponentSize(a.componentType));
    // `first` stays null while count and components are set, so the readers of `out` give zeros.
    if (a.bufferView == -1) return true;  // all zeros, as glTF defines it
    if (!InRange(a.bufferView, model_.bufferViews)) {
      Fail(where + ".bufferView", "bufferViews[" + Str(a.bufferView) + "] does not exist (the file has " +
                                      Str(model_.bufferViews.size()) + ")");
      return false;
    }
    const std::string viewWhere = "bufferViews[" + Str(a.bufferView) + "]";
    const gltf::BufferView& view = model_.bufferViews[a.bufferView];
    if (!InRange(view.buffer, model_.buffers)) {
      Fail(viewWhere + ".buffer", "buffers[" + Str(view.buffer) + "] does not exist (the file has " +
                                      Str(model_.buffers.size()) + ")");
      return false;
    }
    const std::vector<unsigned char>& data = model_.buffers[view.buffer].data;
    const std::uint64_t viewOffset = view.byteOffset, viewLength = view.byteLength;
    // Compares with what is left after the offset, because a sum of two huge numbers could wrap
    // round. With 100 bytes, offset 90 and length 20, 20 > 10 fails.
    if (viewOffset > data.size() || viewLength > data.size() - viewOffset) {
      Fail(viewWhere, "bytes " + Str(viewOffset) + " to " + Str(viewOffset + viewLength) +
                          " lie past the end of buffers[" + Str(view.buffer) + "] (" + Str(data.size()) +
                          " bytes)");
      return false;
    }
    // These are glTF's own limits for a stride; 0 means that the view gives none.
    if (view.byteStride != 0 && (view.byteStride < 4 || view.byteStride > 252 || view.byteStride % 4 != 0)) {
      Fail(viewWhere + ".byteStride",
           "expected a multiple of 4 from 4 to 252, found " + Str(view.byteStride));
      return false;
    }
    // Without a stride the elements lie packed: three floats give 12.
    const std::uint64_t stride = view.byteStride ? view.byteStride : elementSize;
    // Elements would overlap: a stride of 8 cannot hold three floats of 12 bytes.
    if (stride < elementSize) {
      Fail(viewWhere + ".byteStride",
           Str(stride) + " bytes is less than one element (" + Str(elementSize) + " bytes)");
      return false;
    }
    const std::uint64_t offset = a.byteOffset;
    // With no elements there is no last one, and count - 1 would wrap round.
    if (a.count > 0) {
      // The last element ends at offset + stride * (count - 1) + elementSize; kept in 64 bits.
      const std::uint64_t count = a.count;
      // Divides where a product could overflow. A count that is too large gets the highest
      // possible end, which fails the test below and gives the same error as any other overrun.
      const bool overflows = count > (std::numeric_limits<std::uint64_t>::max() / 2) / stride;
      // Three elements of 12 bytes with stride 16 from byte 4 end at 4 + 16 * 2 + 12 = 48: the
      // last one needs no padding after it.
      const std::uint64_t end =
          overflows ? std::numeric_limits<std::uint64_t>::max() : offset + stride * (count - 1) + elementSize;
      if (end > viewLength) {
        Fail(where, Str(a.count) + " elements from byte " + Str(offset) + " run past the end of " +
                        viewWhere + " (" + Str(viewLength) + " bytes)");
        return false;
      }
    }
    out.first = data.data() + viewOffset + offset;
    out.stride = static_cast<std::size_t>(stride);
    return true;
  }

  // A mesh that several nodes use is read again for each of them, because `world` is worked into
  // its vertices.
  bool ReadMesh(int meshIndex, const glm::mat4& world) {
    const gltf::Mesh& mesh = model_.meshes[meshIndex];
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
      if (!ReadPrimitive(mesh.primitives[p], "meshes[" + Str(meshIndex) + "].primitives[" + Str(p) + "]",
                         world))
        return false;
    }
    return true;
  }

  bool ReadPrimitive(const gltf::Primitive& primitive, const std::string& where, const glm::mat4& world) {
    // A skipped primitive returns true, since false would give up the whole model.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) {
      // The clamp is there because Str() takes an unsigned number and would print a negative mode
      // as a huge one.
      Warn(where, "mode " + Str(static_cast<std::uint64_t>(std::max(0, primitive.mode))) +
                      " is not triangles; skipped (only triangle lists are drawn)");
      return true;
    }
    // -1 means no material and is also the key of that group in groups_.
    if (primitive.material != -1 && !InRange(primitive.material, model_.materials)) {
      Fail(where + ".material", "materials[" + Str(primitive.material) + "] does not exist (the file has " +
                                    Str(model_.materials.size()) + ")");
      return false;
    }
    // Absent is -2 and not -1, so that a bad index written in the file still reaches Accessor()
    // and gets its error.
    auto attribute = [&](const char* name) {
      auto it = primitive.attributes.find(name);
      return it == primitive.attributes.end() ? -2 : it->second;  // -2: absent
    };
    const std::string attributes = where + ".attributes.";
    CheckedAccessor positions, normals, uvs, colors;
    if (attribute("POSITION") == -2) {
      Fail(where + ".attributes", "expected a POSITION attribute");
      return false;
    }
    if (!Accessor(attribute("POSITION"), kVec3Float, attributes + "POSITION", positions)) return false;
    const std::size_t vertexCount = positions.count;
    // An absent attribute passes and leaves `out` empty; the flags below keep it from being read.
    // One that is present must match POSITION in count, because the vertex loop uses one index for
    // all of them.
    auto optional = [&](const char* name, const Layout& layout, CheckedAccessor& out) {
      const int index = attribute(name);
      if (index == -2) return true;
      if (!Accessor(index, layout, attributes + name, out)) return false;
      if (out.count != vertexCount) {
        Fail("accessors[" + Str(index) + "] (" + attributes + name + ")",
             Str(out.count) + " elements, expected " + Str(vertexCount) + " like POSITION");
        return false;
      }
      return true;
    };
    if (!optional("NORMAL", kVec3Float, normals) || !optional("TEXCOORD_0", kUv, uvs) ||
        !optional("COLOR_0", kColor, colors))
      return false;
    const bool hasNormals = attribute("NORMAL") != -2, hasUvs = attribute("TEXCOORD_0") != -2,
               hasColors = attribute("COLOR_0") != -2;

    std::vector<std::uint32_t> corners;
    // As with meshes, only -1 means absent; other negative values go on to Accessor() for an
    // error.
    if (primitive.indices >= 0 || primitive.indices < -1) {
      CheckedAccessor indices;
      if (!Accessor(primitive.indices, kIndices, where + ".indices", indices)) return false;
      corners.resize(indices.count);
      for (std::size_t i = 0; i < indices.count; ++i) {
        corners[i] = indices.Index(i);
        // Checked here once, because the triangle loop uses the corners to index `vertices`
        // without another test.
        if (corners[i] >= vertexCount) {
          Fail("accessors[" + Str(primitive.indices) + "] (" + where + ".indices)",
               "index " + Str(corners[i]) + " at element " + Str(i) + " is past the " + Str(vertexCount) +
                   " vertices of POSITION");
          return false;
        }
      }
    } else {
      // Without indices each three vertices in a row are a triangle, so 6 vertices make 2.
      corners.resize(vertexCount);
      for (std::size_t i = 0; i < vertexCount; ++i) corners[i] = static_cast<std::uint32_t>(i);
    }
    // The triangle loop takes three corners at a time and would read past the end of an incomplete
    // one.
    if (corners.size() % 3 != 0) {
      Fail(primitive.indices >= 0 ? where + ".indices" : where,
           Str(corners.size()) + " corners are not a whole number of triangles");
      return false;
    }

    // Vertices in our frame. A transform that mirrors by itself undoes the mirror's turn of the
    // corners' sense, so the swap of the second and third corners depends on its determinant.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // With no scaling the determinant is 1 and the corners are swapped; with scale (-1, 1, 1) it
    // is -1 and they stay.
    const bool swapCorners = glm::determinant(glm::mat3(world)) >= 0.0f;
    std::vector<MeshVertex> vertices(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
      const glm::vec3 p(positions.Element(i));
      // One NaN would spread to whatever is worked out from the positions, such as the flat
      // normals below.
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        Fail("accessors[" + Str(attribute("POSITION")) + "] (" + attributes + "POSITION)",
             "element " + Str(i) + " is not a finite position");
        return false;
      }
      MeshVertex& v = vertices[i];
      // The node's transform belongs to glTF's frame, so the mirror comes after it. With an
      // identity transform (1, 2, 3) becomes (-1, 2, 3).
      v.position = Mirror(glm::vec3(world * glm::vec4(p, 1.0f)));
      if (hasNormals) {
        // The inverse transpose keeps normals at right angles to surfaces that are scaled
        // unevenly: under scale (2, 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0).
        const glm::vec3 n = normalMatrix * glm::vec3(normals.Element(i));
        // The matrix does not keep lengths, so the normal is made unit length again. A zero
        // normal, or one spoilt by a transform that cannot be inverted, becomes straight up.
        const float length = glm::length(n);
        v.normal =
            std::isfinite(length) && length > 1e-12f ? Mirror(n / length) : glm::vec3(0.0f, 1.0f, 0.0f);
      }
      if (hasUvs) v.uv = glm::vec2(uvs.Element(i));
      // The fill of 1 makes a colour without alpha opaque. Vertices without a colour keep
      // MeshVertex's white.
      if (hasColors) v.color = ToDisplayColor(colors.Element(i, glm::vec4(1.0f)));
    }

    // Made on first use; later primitives of the same material add to the same group, whichever
    // node they come from.
    Group& group = groups_[primitive.material];
    for (std::size_t t = 0; t < corners.size(); t += 3) {
      std::uint32_t a = corners[t], b = corners[t + 1], c = corners[t + 2];
      if (swapCorners) std::swap(b, c);
      if (hasNormals) {
        // Shared vertices: appended once per primitive below.
        const auto base = static_cast<std::uint32_t>(group.vertices.size());
        // This primitive's vertices are added only after the loop, so `base` is the same for all
        // its triangles. With 10 vertices in the group, corners 0, 2, 1 become 10, 12, 11.
        group.indices.insert(group.indices.end(), {base + a, base + b, base + c});
        continue;
      }
      // Flat normals: each triangle gets corners of its own, facing out of its front.
      const glm::vec3 face = glm::cross(vertices[b].position - vertices[a].position,
                                        vertices[c].position - vertices[a].position);
      // The corners are already in our order and frame, so the cross product points out of the
      // front. Its length is twice the triangle's area, and a triangle of no area gets the up
      // vector instead of a division by about zero.
      const float length = glm::length(face);
      const glm::vec3 normal =
          std::isfinite(length) && length > 1e-20f ? face / length : glm::vec3(0.0f, 1.0f, 0.0f);
      // A vertex holds one normal, so faces cannot share corners here: a quad of 4 vertices and 2
      // triangles becomes 6 vertices.
      for (std::uint32_t corner : {a, b, c}) {
        MeshVertex v = vertices[corner];
        v.normal = normal;
        // The size before the push is the index of the vertex about to be added.
        group.indices.push_back(static_cast<std::uint32_t>(group.vertices.size()));
        group.vertices.push_back(v);
      }
    }
    // Added whole, including vertices that no triangle uses, so that the shifted indices above
    // stay right.
    if (hasNormals) group.vertices.insert(group.vertices.end(), vertices.begin(), vertices.end());
    return true;
  }

  MeshSurface Surface(int materialIndex) {
    MeshSurface surface;
    // Primitives without a material get MeshSurface's defaults: white, opaque, one-sided and
    // unnamed.
    if (materialIndex < 0) return surface;
    const gltf::Material& m = model_.materials[materialIndex];
    const std::string where = "materials[" + Str(materialIndex) + "]";
    surface.name = m.name;
    const std::vector<double>& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) {
      surface.baseColor = ToDisplayColor(glm::vec4(f[0], f[1], f[2], f[3]));
    } else if (!f.empty()) {
      // A factor list of the wrong length costs only the colour and not the model; an empty one
      // keeps white without a warning.
      Warn(where + ".pbrMetallicRoughness.baseColorFactor",
           "expected 4 numbers, found " + Str(f.size()) + "; white is used");
    }
    surface.seeThrough = m.alphaMode == "BLEND";
    surface.doubleSided = m.doubleSided;
    // An index of -1 means no texture. Assemble() asks for each used material once, so a material
    // warns once however many primitives share it, and an unused one not at all.
    const bool textured = m.pbrMetallicRoughness.baseColorTexture.index >= 0 ||
                          m.pbrMetallicRoughness.metallicRoughnessTexture.index >= 0 ||
                          m.normalTexture.index >= 0 || m.occlusionTexture.index >= 0 ||
                          m.emissiveTexture.index >= 0;
    if (textured) Warn(where, "textures are not supported; drawn in its base colour and vertex colours only");
    return surface;
  }

  std::shared_ptr<Mesh> Assemble(const std::string& sceneWhere) {
    // Submeshes in the order of the file's materials, the primitives without one last.
    std::vector<int> order;
    // The map runs in rising order, which is the order of the file's materials but would put -1
    // first; that group is therefore left out here and added after the loop. Groups -1, 0 and 2
    // give 0, 2, -1.
    for (const auto& [material, group] : groups_)
      if (!group.indices.empty() && material >= 0) order.push_back(material);
    if (auto it = groups_.find(-1); it != groups_.end() && !it->second.indices.empty()) order.push_back(-1);
    // Also reached when all primitives were skipped or the scene has no nodes.
    if (order.empty()) return Fail(sceneWhere, "the scene has no triangles to show");

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;
    std::vector<MeshSurface> surfaces;
    for (int material : order) {
      Group& group = groups_[material];
      // Indices have 32 bits, so the joined count is checked before the casts below could cut it
      // short.
      if (vertices.size() + group.vertices.size() > std::numeric_limits<std::uint32_t>::max())
        return Fail(sceneWhere, "more vertices than a mesh can index");
      const auto base = static_cast<std::uint32_t>(vertices.size());
      // Each range starts where the previous one ended, so together they cover the list in order,
      // as SetGeometry() requires. Groups of 6 and 9 indices give {0, 6} and {6, 9}.
      submeshes.push_back(
          {static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(group.indices.size())});
      // Moves the group's indices past the vertices of the groups before it: with a base of 4,
      // index 2 becomes 6.
      for (std::uint32_t i : group.indices) indices.push_back(base + i);
      vertices.insert(vertices.end(), group.vertices.begin(), group.vertices.end());
      // Added in step with submeshes, because SetGeometry() takes one surface per submesh.
      surfaces.push_back(Surface(material));
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetGeometry(std::move(vertices), std::move(indices), std::move(submeshes), std::move(surfaces));
    return mesh;
  }

  const gltf::Model& model_;
  std::string label_;
  std::vector<std::string>& warnings_;
  std::string error_;
  std::vector<int> path_;        // the nodes above the one being read
  std::map<int, Group> groups_;  // by material index, -1 for none
};

// Checks the .glb container (header and chunks) before tinygltf reads it, so that a damaged file
// gets the byte offset where it goes wrong. Returns the container's length, or 0 with `where`
// and `what` set.
std::size_t CheckGlbContainer(const std::vector<unsigned char>& bytes, std::string& where,
                              std::string& what) {
  // Returning 0 can mean failure because a container that passes is at least 20 bytes long.
  auto bad = [&](std::string place, std::string expected) {
    where = std::move(place);
    what = std::move(expected);
    return std::size_t{0};
  };
  const std::size_t size = bytes.size();
  // Comes before the reads of the magic, version and length, which need these 12 bytes.
  if (size < 12) return bad("byte " + Str(size), "the file ends inside the 12-byte .glb header");
  if (std::memcmp(bytes.data(), "glTF", 4) != 0)
    return bad("byte 0", "expected the .glb magic \"glTF\"; this is not a glTF binary");
  const std::uint32_t version = ReadU32(bytes, 4), length = ReadU32(bytes, 8);
  if (version != 2) return bad("byte 4", "version " + Str(version) + ", expected 2");
  // A file longer than its header says is accepted; the checks below and the loader use only the
  // stated length.
  if (length > size)
    return bad("byte " + Str(size), "the file is truncated: its header says " + Str(length) + " bytes");
  // 12 bytes of header and 8 of the first chunk's header make 20, which the next two reads need.
  if (length < 20) return bad("byte 12", "expected the JSON chunk's 8-byte header");
  const std::uint32_t jsonLength = ReadU32(bytes, 12), jsonType = ReadU32(bytes, 16);
  if (jsonType != 0x4E4F534Au) return bad("byte 16", "expected the JSON chunk (type \"JSON\")");
  // The subtraction cannot wrap, because length is at least 20 here.
  if (jsonLength > length - 20)
    return bad("byte 12", "the JSON chunk of " + Str(jsonLength) + " bytes runs past the end of the file (" +
                              Str(length) + " bytes)");
  std::size_t at = 20 + static_cast<std::size_t>(jsonLength);
  // Steps over the chunks after the JSON one by their headers alone, whatever their type. A JSON
  // chunk of 100 bytes puts the next header at 120; if that chunk has 40 bytes, the one after
  // starts at 168.
  while (at < length) {
    if (length - at < 8) return bad("byte " + Str(at), "the file ends inside a chunk header");
    const std::uint32_t chunkLength = ReadU32(bytes, at);
    // The test above left at least 8 bytes, so this subtraction cannot wrap either.
    if (chunkLength > length - at - 8)
      return bad("byte " + Str(at), "a chunk of " + Str(chunkLength) +
                                        " bytes runs past the end of the file (" + Str(length) + " bytes)");
    at += 8 + static_cast<std::size_t>(chunkLength);
  }
  return length;
}

// The place in a .gltf that names an external file: "buffers[2].uri", or "" when none does.
std::string BufferNaming(const std::vector<unsigned char>& text, const std::string& uri) {
  // Parses the text a second time, only to word an error. With exceptions off, broken JSON gives a
  // value that is not an object, and so "".
  const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object() || !json.contains("buffers") || !json["buffers"].is_array()) return "";
  const auto& buffers = json["buffers"];
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    if (buffers[i].is_object() && buffers[i].value("uri", std::string()) == uri)
      return "buffers[" + Str(i) + "].uri";
  }
  return "";
}

ModelRead Read(const std::filesystem::path& file, const std::string& label) {
  ModelRead result;
  // Returns a copy of `result` with the mesh still null, so warnings gathered before the failure
  // go along with the error.
  auto failed = [&](const std::string& where, const std::string& what) {
    result.error = label + ": " + (where.empty() ? "" : where + ": ") + what;
    return result;
  };
  std::string why;
  auto bytes = ReadBytes(file, why);
  if (!bytes) return failed("", why);
  if (bytes->empty()) return failed("", "the file is empty");

  std::string extension = file.extension().string();
  // Makes "WHEEL.GLB" count as binary; any other extension is read as JSON text. The unsigned char
  // parameter matters because tolower() is undefined for negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  const bool binary = extension == ".glb";
  std::size_t length = bytes->size();
  if (binary) {
    std::string where, what;
    // From here on `length` is the container's own length, which may be less than the file's.
    length = CheckGlbContainer(*bytes, where, what);
    if (length == 0) return failed(where, what);
  }
  // The loader takes the length as an unsigned int, and the casts below would cut a larger one
  // short.
  if (length > std::numeric_limits<unsigned int>::max()) return failed("", "the file is too large");

  FileAccess access;
  std::error_code ec;
  // Made absolute first, because a bare file name has an empty parent path. The same resolved
  // folder is also the loader's base folder, so the paths it builds can be compared with it in
  // Allows().
  access.folder = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec).parent_path(), ec);
  gltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  // The callbacks get the address of `access`, which must therefore live as long as the loader is
  // in use.
  loader.SetFsCallbacks({FileExists, ExpandFilePath, ReadWholeFile, WriteWholeFile, &access});
  gltf::Model model;
  std::string err, warn;
  const std::string baseDir = access.folder.string();
  const bool ok =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes->data(),
                                           static_cast<unsigned int>(length), baseDir)
             : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes->data()),
                                          static_cast<unsigned int>(length), baseDir);
  // Taken over before the result is looked at, so that a file that fails keeps its warnings.
  for (const std::string& line : Lines(warn)) result.warnings.push_back(label + ": " + line);
  if (!ok) {
    std::string joined;
    for (std::string line : Lines(err)) {
      // Keep the JSON library's explanation (it has the line and column), not its error code.
      if (line.rfind("[json.exception.", 0) == 0 && line.find("] ") != std::string::npos)
        line = line.substr(line.find("] ") + 2);
      // Several lines become one error, parted by "; ".
      joined += (joined.empty() ? "" : "; ") + line;
    }
    const std::string missing = "File not found : ";
    // Relies on the wording of the loader's message. If that differs, the error is still reported
    // below, but without the place in the file.
    if (!binary && joined.rfind(missing, 0) == 0) {
      const std::string uri = joined.substr(missing.size());
      // When no buffer has this uri the place is empty, and failed() leaves it out.
      return failed(BufferNaming(*bytes, uri),
                    "the file \"" + uri + "\" is missing (it must lie in the model's folder or below)");
    }
    return failed("", joined.empty() ? "not a glTF 2.0 model" : joined);
  }
  SceneReader reader(model, label, result.warnings);
  result.mesh = reader.Read();
  if (!result.mesh) result.error = reader.Error();
  return result;
}

}  // namespace

ModelRead ReadGltfModel(const std::filesystem::path& file, std::string_view label) {
  // Nothing may escape: a library failure (out of memory on a hostile size, say) is this file's error.
  try {
    return Read(file, std::string(label));
  } catch (const std::exception& e) {
    // Starts from a new result, so a half-read model leaves no mesh behind; warnings gathered
    // before the exception are not passed on.
    ModelRead result;
    result.error = std::string(label) + ": " + e.what();
    return result;
  } catch (...) {
    ModelRead result;
    result.error = std::string(label) + ": the model could not be read";
    return result;
  }
}

}  // namespace engine
