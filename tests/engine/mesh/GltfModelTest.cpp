/*
 * Checks ReadGltfModel by writing small models to a temporary folder and reading them back. Most
 * tests fill a GltfFile, edit its JSON to make the case at hand, write it as .glb or .gltf and
 * then look at the ModelRead: a mesh with warnings, or no mesh and one error that starts with the
 * display name given to the reader. Expected values are in the engine's terms, not the file's: x
 * is mirrored, and linear colours come out as they show on screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <iterator>
#include <optional>

#include "engine/mesh/GltfModel.h"
#include "engine/testing/TempFolder.h"
#include "tests/engine/mesh/GltfFiles.h"

namespace engine {
namespace {

using testing::GltfFile;
using Json = nlohmann::json;

// The componentType numbers that glTF defines for accessors, used both to write valid accessors
// and to spoil them.
constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125;

// A triangle whose front faces the file's +z (its corners run counter-clockwise seen from there).
const std::vector<glm::vec3> kTriangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// A quad of two triangles in the z = 0 plane, facing +z, over four shared corners.
const std::vector<glm::vec3> kQuad{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// Six indices over four corners: both triangles use corners 0 and 2, and both wind the same way.
const std::vector<std::uint16_t> kQuadIndices{0, 1, 2, 0, 2, 3};

// Goes through the index buffer and crosses the edges a to b and a to c, so the result follows the
// winding: swapping two corners turns it round. For corners (0,0,0), (1,0,0), (0,1,0) it gives
// (0,0,1). The triangle must exist and have an area, as a zero cross product cannot be normalized.
glm::vec3 FaceNormal(const Mesh& mesh, std::size_t triangle) {
  const auto& v = mesh.Vertices();
  const auto& i = mesh.Indices();
  const glm::vec3 a = v[i[triangle * 3]].position, b = v[i[triangle * 3 + 1]].position,
                  c = v[i[triangle * 3 + 2]].position;
  return glm::normalize(glm::cross(b - a, c - a));
}

class GltfModelTest : public ::testing::Test {
 protected:
  // Writes the bytes and reads them back under a "models/" display name, which is what errors and
  // warnings must show instead of the temporary path. The extension in the name matters: the same
  // plain text gives one error as .glb and another as .gltf.
  ModelRead Read(const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    return ReadGltfModel(folder.Root() / name, "models/" + name);
  }

  // GoogleTest makes a new fixture for each test, so files are shared only within one test, where
  // a loop that reuses a name replaces the file before each read.
  TempFolder folder;
};

// Files that read: what the mesh must hold.
TEST_F(GltfModelTest, GoodFilesGiveTheirTriangles) {
  struct Case {
    const char* name;
    // A case either fills the GltfFile and leaves the writing to the loop, or writes its files
    // into the folder itself.
    std::function<std::string(GltfFile&, TempFolder&)> make;  // returns the file's name
    std::size_t triangles;
    std::size_t submeshes;
  };
  const Case cases[] = {
      {"a triangle in a .glb",
       [](GltfFile& f, TempFolder&) {
         f.AddTriangles(kTriangle);
         return std::string("tri.glb");
       },
       1, 1},
      {"an indexed quad in a .gltf with its buffer inside",
       [](GltfFile& f, TempFolder&) {
         f.AddTriangles(kQuad, kQuadIndices);
         return std::string("quad.gltf");
       },
       2, 1},
      {"a .gltf with its buffer in a .bin beside it",
       [](GltfFile& f, TempFolder& t) {
         f.AddTriangles(kQuad, kQuadIndices);
         // Both files go into a subfolder while the uri is just "quad.bin", so the buffer must be
         // looked up beside the model and not in the root.
         t.Write("parts/quad.bin", f.Bin());
         t.Write("parts/quad.gltf", f.Json("quad.bin"));
         return std::string("parts/quad.gltf");
       },
       2, 1},
      {"one material over two meshes on two nodes makes one submesh",
       [](GltfFile& f, TempFolder&) {
         // Submeshes follow materials, not meshes or nodes: one triangle and a quad of two, both
         // red, give 3 triangles in 1 submesh.
         const int red = f.AddMaterial({1, 0, 0, 1});
         f.AddTriangles(kTriangle, {}, red);
         f.AddTriangles(kQuad, kQuadIndices, red);
         return std::string("same.glb");
       },
       3, 1},
      {"a point primitive is skipped beside a triangle one",
       [](GltfFile& f, TempFolder&) {
         Json points = f.Triangles(kTriangle);
         // Mode 0 is points in glTF. The primitive is valid otherwise, so the mode alone must make
         // the reader pass over it.
         points["mode"] = 0;
         f.AddMesh({points, f.Triangles(kTriangle)});
         return std::string("points.glb");
       },
       1, 1},
      {"no scene: the root nodes are read",
       [](GltfFile& f, TempFolder&) {
         f.AddTriangles(kTriangle);
         // With no scene list to start from, the reader has to find the nodes that are no other
         // node's child; here that is node 0.
         f.json.erase("scene");
         f.json.erase("scenes");
         return std::string("noscene.glb");
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GltfFile file;
    TempFolder local;
    const std::string name = c.make(file, local);
    std::filesystem::path path = local.Root() / name;
    // Writes the file only if the case has not done so, which keeps the .gltf with a separate .bin
    // from being replaced by an embedded one.
    if (!std::filesystem::exists(path)) {
      const bool embedded = path.extension() == ".gltf";
      local.Write(name, embedded ? file.GltfEmbedded() : file.Glb());
    }
    ModelRead read = ReadGltfModel(path, name);
    // The mesh is dereferenced below, so a failed read has to end the test here; the remaining
    // cases are then not run.
    ASSERT_TRUE(read.mesh) << read.error;
    // This holds for files without indices too: the plain triangle still comes back with 3
    // indices.
    EXPECT_EQ(read.mesh->Indices().size(), c.triangles * 3);
    EXPECT_EQ(read.mesh->Submeshes().size(), c.submeshes);
    // Surfaces run parallel to submeshes, one for each, and later tests use the same position in
    // both lists.
    EXPECT_EQ(read.mesh->Surfaces().size(), c.submeshes);
  }
}

// Files that do not: one error naming the file, the place and what was expected; no mesh.
TEST_F(GltfModelTest, BadFilesGiveOneLocatedError) {
  struct Case {
    const char* name;
    const char* file;
    std::function<std::string(GltfFile&)> make;  // the bytes of the file
    // Matched as a substring, so a case may leave out the end of a message, such as sizes that
    // depend on how the JSON was written.
    const char* error;                           // what the error must contain after the file's name
  };
  // The case lambdas that use this hold it by reference, which is fine as they run only inside
  // this test.
  auto glb = [](GltfFile& f) { return f.Glb(); };
  const Case cases[] = {
      {"a buffer view on a buffer that is not there", "nobuffer.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // The written document has a single buffer, buffers[0].
         f.json["bufferViews"][0]["buffer"] = 3;
         return glb(f);
       },
       "bufferViews[0].buffer: buffers[3] does not exist"},
      {"a .gltf whose .bin is missing", "lost.gltf",
       [](GltfFile& f) {
         f.AddTriangles(kTriangle);
         return f.Json("lost.bin");
       },
       "buffers[0].uri: the file \"lost.bin\" is missing (it must lie in the model's folder or below)"},
      {"a .bin outside the model's folder", "inner/escape.gltf",
       [this](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // The file does exist, so the "missing" error can only come from the rule that a buffer
         // must lie in the model's folder or below.
         folder.Write("outside.bin", f.Bin());  // there, but out of bounds
         return f.Json("../outside.bin");
       },
       "buffers[0].uri: the file \"../outside.bin\" is missing"},
      {"positions as VEC2", "vec2.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         f.json["accessors"][0]["type"] = "VEC2";
         return glb(f);
       },
       "accessors[0] (meshes[0].primitives[0].attributes.POSITION): expected a VEC3 of float, found a VEC2 "
       "of float"},
      {"indices as floats", "floatindices.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kQuad, kQuadIndices);
         f.json["accessors"][1]["componentType"] = kFloat;
         // Six 2-byte indices fill a 12-byte view, which is exactly three floats. With this count
         // the accessor still fits, and the component type is the only thing wrong.
         f.json["accessors"][1]["count"] = 3;
         return glb(f);
       },
       "accessors[1] (meshes[0].primitives[0].indices): expected a SCALAR of unsigned byte, unsigned short "
       "or "
       "unsigned int, found a SCALAR of float"},
      {"an index past the vertices", "badindex.glb",
       [&](GltfFile& f) {
         // The triangle has vertices 0 to 2, so the third index, element 2, is the first one out
         // of range.
         f.AddTriangles(kTriangle, {0, 1, 7});
         return glb(f);
       },
       "accessors[1] (meshes[0].primitives[0].indices): index 7 at element 2 is past the 3 vertices of "
       "POSITION"},
      {"an accessor past its view's end", "longaccessor.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // Four VEC3 of float need 4 * 12 = 48 bytes, and the view holds 36.
         f.json["accessors"][0]["count"] = 4;
         return glb(f);
       },
       "accessors[0] (meshes[0].primitives[0].attributes.POSITION): 4 elements from byte 0 run past the end "
       "of "
       "bufferViews[0] (36 bytes)"},
      {"a view past its buffer's end", "longview.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // The view keeps its length of 36 bytes, so it now ends at 8 + 36 = 44 in a buffer of 36.
         f.json["bufferViews"][0]["byteOffset"] = 8;
         return glb(f);
       },
       "bufferViews[0]: bytes 8 to 44 lie past the end of buffers[0] (36 bytes)"},
      {"an accessor with a huge count", "hugecount.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // The count itself fits 32 unsigned bits, but at 12 bytes an element the size is
         // 48,000,000,000, which does not. A range check in 32-bit arithmetic would wrap and could
         // let it through.
         f.json["accessors"][0]["count"] = 4000000000u;
         return glb(f);
       },
       "4000000000 elements from byte 0 run past the end of bufferViews[0]"},
      {"normals of another count than the positions", "normals.glb",
       [&](GltfFile& f) {
         // The normals are added before the positions, so they are accessor 0, the one the error
         // must name.
         const int normals = f.AddPositions({{0, 0, 1}, {0, 0, 1}});
         f.AddMesh({f.Triangles(kTriangle, {}, -1, {{"NORMAL", normals}})});
         return glb(f);
       },
       "accessors[0] (meshes[0].primitives[0].attributes.NORMAL): 2 elements, expected 3 like POSITION"},
      {"no POSITION", "noposition.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // NORMAL points at accessor 0, which is a valid VEC3 of float, so the missing POSITION is
         // the only fault.
         f.json["meshes"][0]["primitives"][0]["attributes"] = {{"NORMAL", 0}};
         return glb(f);
       },
       "meshes[0].primitives[0].attributes: expected a POSITION attribute"},
      {"corners that make no whole triangle", "fourcorners.glb",
       [&](GltfFile& f) {
         // Without indices the corners are taken three at a time, and 4 leaves one over.
         f.AddTriangles(kQuad);
         return glb(f);
       },
       "meshes[0].primitives[0]: 4 corners are not a whole number of triangles"},
      {"a material that is not there", "nomaterial.glb",
       [&](GltfFile& f) {
         // The primitive names material 0 although none was added, so even the first index is out
         // of range.
         f.AddTriangles(kTriangle, {}, 0);
         return glb(f);
       },
       "meshes[0].primitives[0].material: materials[0] does not exist (the file has 0)"},
      {"a node naming a mesh that is not there", "nomesh.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         f.json["nodes"][0]["mesh"] = 5;
         return glb(f);
       },
       "nodes[0].mesh: meshes[5] does not exist (the file has 1)"},
      {"a node that is its own child", "loop.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // Following children from node 0 leads straight back to node 0, and a reader that did not
         // track its path would never finish.
         f.json["nodes"][0]["children"] = {0};
         return glb(f);
       },
       "nodes[0]: the node tree loops back to this node"},
      {"a scene naming a node that is not there", "nonode.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // AddTriangles already listed node 0, so the bad entry is the second, nodes[1] in the
         // error.
         f.json["scenes"][0]["nodes"].push_back(9);
         return glb(f);
       },
       "scenes[0].nodes[1]: nodes[9] does not exist (the file has 1)"},
      {"a default scene that is not there", "noscene.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         f.json["scene"] = 2;
         return glb(f);
       },
       "scene: scenes[2] does not exist"},
      {"a required extension", "draco.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         // The geometry is plain and readable; the refusal must rest on the required list alone.
         f.json["extensionsRequired"] = {"KHR_draco_mesh_compression"};
         return glb(f);
       },
       "extensionsRequired: KHR_draco_mesh_compression is needed to read this model and is not supported"},
      {"a scene without triangles", "empty.glb",
       [&](GltfFile& f) {
         Json points = f.Triangles(kTriangle);
         // The points are skipped as in the good files, but here nothing else is left, and an
         // empty result is an error and not an empty mesh.
         points["mode"] = 0;
         f.AddMesh({points});
         return glb(f);
       },
       "scenes[0]: the scene has no triangles to show"},
      {"a truncated .glb", "truncated.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         const std::string whole = f.Glb();
         // The header still gives the full length, so the loss shows by comparing it with the
         // bytes that are there.
         return whole.substr(0, whole.size() - 10);
       },
       "the file is truncated: its header says"},
      {"a .glb cut inside its header", "stub.glb", [](GltfFile&) { return std::string("glTF\x02\0", 6); },
       "byte 6: the file ends inside the 12-byte .glb header"},
      {"a .glb whose JSON chunk runs past the end", "longjson.glb",
       [&](GltfFile& f) {
         f.AddTriangles(kTriangle);
         std::string bytes = f.Glb();
         // Bytes 12 to 15 hold the JSON chunk's length, low byte first. Setting the low two to
         // 0xff makes it at least 65535, far more than this small file has, while the total length
         // in the header stays right.
         bytes[12] = '\xff';
         bytes[13] = '\xff';
         return bytes;
       },
       "byte 12: the JSON chunk of"},
      {"not glTF at all, as .glb", "text.glb",
       [](GltfFile&) { return std::string("just some text, not a model"); },
       "byte 0: expected the .glb magic \"glTF\"; this is not a glTF binary"},
      {"not glTF at all, as .gltf", "text.gltf",
       [](GltfFile&) { return std::string("just some text, not a model"); },
       "parse error at line 1, column 1"},
      {"an empty file", "zero.glb", [](GltfFile&) { return std::string(); }, "the file is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GltfFile file;
    const std::string bytes = c.make(file);
    ModelRead read = Read(c.file, bytes);
    EXPECT_FALSE(read.mesh);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // error begins with the display name.
    EXPECT_EQ(read.error.rfind("models/" + std::string(c.file) + ": ", 0), 0u) << read.error;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
}

TEST_F(GltfModelTest, AFolderInsteadOfAFileIsAnError) {
  // The path exists and has the right extension, so a test for existence alone would not catch
  // this.
  std::filesystem::create_directories(folder.Root() / "box.glb");
  ModelRead read = ReadGltfModel(folder.Root() / "box.glb", "models/box.glb");
  EXPECT_FALSE(read.mesh);
  EXPECT_EQ(read.error, "models/box.glb: is a folder, not a file");
}

TEST_F(GltfModelTest, TwoMaterialsGiveTwoSubmeshesInTheFilesOrder) {
  GltfFile file;
  // Glass is the first material but its triangle is added after the paint's quad. Glass coming out
  // first therefore shows that the order is that of the material list and not of the meshes.
  const int glass =
      file.AddMaterial({0.2140f, 0.2140f, 1.0f, 0.5f}, "BLEND", "Glass");  // linear 0.214 shows as 0.5
  const int paint = file.AddMaterial({1, 0, 0, 1}, "OPAQUE", "Paint");
  file.AddTriangles(kQuad, kQuadIndices, paint);
  file.AddTriangles(kTriangle, {}, glass);
  file.AddTriangles(kTriangle);  // no material: white, last
  ModelRead read = Read("two.glb", file.Glb());
  ASSERT_TRUE(read.mesh) << read.error;
  const Mesh& mesh = *read.mesh;
  ASSERT_EQ(mesh.Submeshes().size(), 3u);
  EXPECT_EQ(mesh.Surfaces()[0].name, "Glass");
  // The ranges follow one another in the index buffer: glass has 3 indices from 0, paint 6 from 3,
  // and the triangle without a material starts at 9.
  EXPECT_EQ(mesh.Submeshes()[0].firstIndex, 0u);
  EXPECT_EQ(mesh.Submeshes()[0].indexCount, 3u);
  EXPECT_TRUE(mesh.Surfaces()[0].seeThrough);
  // Only the colour channels are converted, 0.214 to about 0.5. Alpha is not a colour and keeps
  // its 0.5, hence the much tighter tolerance on the next line.
  EXPECT_NEAR(mesh.Surfaces()[0].baseColor.r, 0.5f, 0.01f);
  EXPECT_NEAR(mesh.Surfaces()[0].baseColor.a, 0.5f, 1e-6f);
  EXPECT_EQ(mesh.Surfaces()[1].name, "Paint");
  EXPECT_EQ(mesh.Submeshes()[1].firstIndex, 3u);
  EXPECT_EQ(mesh.Submeshes()[1].indexCount, 6u);
  EXPECT_FALSE(mesh.Surfaces()[1].seeThrough);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(mesh.Surfaces()[1].baseColor[k], glm::vec4(1, 0, 0, 1)[k], 1e-5f);
    EXPECT_NEAR(mesh.Surfaces()[2].baseColor[k], 1.0f, 1e-5f);
  }
  EXPECT_EQ(mesh.Submeshes()[2].firstIndex, 9u);
  // Every index of a submesh points at a vertex of its own primitive's corners.
  for (std::uint32_t i : mesh.Indices()) EXPECT_LT(i, mesh.Vertices().size());
}

TEST_F(GltfModelTest, EachMaterialsDoubleSidedFlagReachesItsSubmesh) {
  struct Case {
    const char* name;
    std::optional<bool> doubleSided;  // none: the key is left out
    bool read;
  };
  const Case cases[] = {{"doubleSided true", true, true},
                        {"doubleSided false", false, false},
                        {"no doubleSided key (glTF's default)", std::nullopt, false}};
  // The cases share one file, so a flag that leaked from one material to the next would show.
  GltfFile file;
  for (const Case& c : cases) {
    const int material = file.AddMaterial({1, 1, 1, 1}, "OPAQUE", c.name);
    // The key is written only when the case has a value; the third material leaves it out to test
    // the default.
    if (c.doubleSided) file.json["materials"][material]["doubleSided"] = *c.doubleSided;
    // Each material gets a triangle of its own, and so a submesh that can carry its flag.
    file.AddTriangles(kTriangle, {}, material);
  }
  ModelRead read = Read("sides.glb", file.Glb());
  ASSERT_TRUE(read.mesh) << read.error;
  ASSERT_EQ(read.mesh->Surfaces().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(read.mesh->Surfaces()[i].name, cases[i].name);
    EXPECT_EQ(read.mesh->Surfaces()[i].doubleSided, cases[i].read);
  }
  EXPECT_TRUE(read.warnings.empty());
}

TEST_F(GltfModelTest, VertexColoursReadInEachEncoding) {
  // Linear 0.2140 shows as 0.5 on screen; the unsigned encodings hold the nearest step to it.
  struct Case {
    const char* name;
    int componentType;
    const char* type;
    std::vector<unsigned char> bytes;  // one colour per corner, all three the same
    glm::vec4 expected;
  };
  // Copies one corner's bytes for all three corners, so the checks need not know in which order
  // the vertices come out.
  auto repeat = [](std::vector<unsigned char> one) {
    std::vector<unsigned char> three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), one.begin(), one.end());
    return three;
  };
  // The middle value is the nearest step to 0.2140 in each encoding: 55 / 255 is 0.2157 and 14025
  // / 65535 is 0.2140. A VEC3 has no alpha and must read as opaque, and a given alpha is scaled to
  // 0..1 but not converted.
  const Case cases[] = {
      {"float VEC3",
       kFloat,
       "VEC3",
       repeat(GltfFile::Bytes(std::vector<float>{1.0f, 0.2140f, 0.0f})),
       {1, 0.5f, 0, 1}},
      {"float VEC4",
       kFloat,
       "VEC4",
       repeat(GltfFile::Bytes(std::vector<float>{0.0f, 1.0f, 0.2140f, 0.25f})),
       {0, 1, 0.5f, 0.25f}},
      {"unsigned byte VEC4", kUnsignedByte, "VEC4", repeat({255, 55, 0, 128}), {1, 0.5f, 0, 128 / 255.0f}},
      {"unsigned byte VEC3",
       kUnsignedByte,
       "VEC3",
       repeat({0, 0, 255, 0}),
       {0, 0, 1, 1}},  // padded to 4 bytes
      {"unsigned short VEC3",
       kUnsignedShort,
       "VEC3",
       repeat(GltfFile::Bytes(std::vector<std::uint16_t>{0, 14025, 65535})),
       {0, 0.5f, 1, 1}},
      {"unsigned short VEC4",
       kUnsignedShort,
       "VEC4",
       repeat(GltfFile::Bytes(std::vector<std::uint16_t>{65535, 65535, 0, 32768})),
       {1, 1, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GltfFile file;
    // Integer colours are marked normalized, which maps their full range to 0..1; floats hold the
    // value as it is.
    const int colors = file.AddAccessor(c.bytes, c.componentType, c.type, 3, c.componentType != kFloat);
    // The colours are the first accessor in the file, so their accessor index and view index are
    // both 0 and one can stand for the other. The stride skips the padding byte: read tightly
    // packed, the second corner would start at byte 3 and take 0, 0, 0, black instead of blue.
    if (std::string(c.type) == "VEC3" && c.componentType == kUnsignedByte)
      file.json["bufferViews"][colors]["byteStride"] = 4;
    file.AddMesh({file.Triangles(kTriangle, {}, -1, {{"COLOR_0", colors}})});
    ModelRead read = Read("colours.glb", file.Glb());
    ASSERT_TRUE(read.mesh) << read.error;
    for (const MeshVertex& v : read.mesh->Vertices()) {
      // The tolerance leaves room for the byte encoding, whose nearest step lies slightly off
      // 0.2140.
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(v.color[k], c.expected[k], 0.01f) << "component " << k;
    }
  }
}

TEST_F(GltfModelTest, IndicesReadInEachEncoding) {
  const std::pair<const char*, int> cases[] = {
      {"unsigned byte", kUnsignedByte}, {"unsigned short", kUnsignedShort}, {"unsigned int", kUnsignedInt}};
  for (const auto& [name, componentType] : cases) {
    SCOPED_TRACE(name);
    GltfFile file;
    std::vector<unsigned char> bytes;
    // Spells each index out low byte first in the width under test: 2 becomes 02, then 02 00, then
    // 02 00 00 00. The indices are at most 3, so the upper bytes are zero.
    for (std::uint16_t i : kQuadIndices) {
      if (componentType == kUnsignedByte) bytes.push_back(static_cast<unsigned char>(i));
      if (componentType == kUnsignedShort) bytes.insert(bytes.end(), {static_cast<unsigned char>(i), 0});
      if (componentType == kUnsignedInt) bytes.insert(bytes.end(), {static_cast<unsigned char>(i), 0, 0, 0});
    }
    // Made without indices, because Triangles() would write them as unsigned short; the next line
    // adds them in the type under test.
    Json primitive = file.Triangles(kQuad);
    primitive["indices"] = file.AddAccessor(bytes, componentType, "SCALAR", kQuadIndices.size());
    file.AddMesh({primitive});
    ModelRead read = Read("indices.glb", file.Glb());
    ASSERT_TRUE(read.mesh) << read.error;
    ASSERT_EQ(read.mesh->Indices().size(), 6u);
    // Flat normals unweld the corners: two triangles of three corners each, facing one way.
    EXPECT_EQ(read.mesh->Vertices().size(), 6u);
    // Two unit vectors have a dot product of 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(FaceNormal(*read.mesh, 0), FaceNormal(*read.mesh, 1)), 1.0f, 1e-5f);
  }
}

// The file's frame is mirrored into ours (x turns round) and faces stay front-facing: the face
// normal by our winding rule, the vertex normal and the mirrored file normal all agree.
TEST_F(GltfModelTest, HandednessConversionKeepsFacesFrontFacing) {
  struct Case {
    const char* name;
    Json node;
    bool fileNormals;
    glm::vec3 firstCorner;  // where the file's (0, 0, 0) lands
    glm::vec3 front;        // the way the face must face in our frame
  };
  // The node scaled by -1 in z moves no corner, since the triangle lies at z = 0, so only the
  // front direction shows whether the mirroring was handled. The matrix is stored by columns, as
  // glTF has it, and its last four numbers are the translation (0, 3, 0).
  const Case cases[] = {
      {"as it is, flat normals", Json::object(), false, {0, 0, 0}, {0, 0, 1}},
      {"as it is, the file's normals", Json::object(), true, {0, 0, 0}, {0, 0, 1}},
      {"moved along the file's +x", {{"translation", {2, 0, 0}}}, false, {-2, 0, 0}, {0, 0, 1}},
      // A quarter turn about +y takes the file's +z front to its +x, which is our -x.
      {"turned about y", {{"rotation", {0, 0.7071068, 0, 0.7071068}}}, true, {0, 0, 0}, {-1, 0, 0}},
      {"mirrored by its node", {{"scale", {1, 1, -1}}}, false, {0, 0, 0}, {0, 0, -1}},
      {"mirrored by its node, the file's normals", {{"scale", {1, 1, -1}}}, true, {0, 0, 0}, {0, 0, -1}},
      {"by a matrix",
       {{"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 3, 0, 1}}},
       false,
       {0, 3, 0},
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GltfFile file;
    Json attributes = Json::object();
    // AddPositions() serves for normals as well, as both are a VEC3 of float; all three point
    // along the file's +z, the side the triangle faces.
    if (c.fileNormals) attributes["NORMAL"] = file.AddPositions({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    file.AddMesh({file.Triangles(kTriangle, {}, -1, attributes)}, c.node);
    ModelRead read = Read("frame.glb", file.Glb());
    ASSERT_TRUE(read.mesh) << read.error;
    const Mesh& mesh = *read.mesh;
    ASSERT_EQ(mesh.Indices().size(), 3u);
    // Taken from the winding alone, then compared with the same front as the stored normals, so
    // corners and normals cannot turn different ways unnoticed.
    const glm::vec3 face = FaceNormal(mesh, 0);
    EXPECT_NEAR(glm::dot(face, c.front), 1.0f, 1e-5f) << face.x << ", " << face.y << ", " << face.z;
    for (const MeshVertex& v : mesh.Vertices()) EXPECT_NEAR(glm::dot(v.normal, c.front), 1.0f, 1e-5f);
    // Searches all vertices, because the conversion may change the order of the corners and the
    // first need not stay first.
    bool found = false;
    for (const MeshVertex& v : mesh.Vertices())
      found = found || glm::length(v.position - c.firstCorner) < 1e-5f;
    EXPECT_TRUE(found);
  }
  // The file's right (-x) is ours (+x): its corner at x = 1 lands at x = -1.
  GltfFile file;
  file.AddTriangles(kTriangle);
  ModelRead read = Read("right.glb", file.Glb());
  ASSERT_TRUE(read.mesh);
  // The file's corners lie at x = 0 and x = 1; negated, they span -1 to 0.
  EXPECT_FLOAT_EQ(read.mesh->Bounds().min.x, -1.0f);
  EXPECT_FLOAT_EQ(read.mesh->Bounds().max.x, 0.0f);
}

TEST_F(GltfModelTest, UnsupportedPartsWarnAndTheRestReads) {
  GltfFile file;
  const int textured = file.AddMaterial({1, 1, 1, 1});
  // The texture refers to an image file that is never written, so the read must succeed without
  // opening it.
  file.json["materials"][textured]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
  file.json["textures"] = {{{"source", 0}}};
  file.json["images"] = {{{"uri", "wood.png"}}};
  Json lines = file.Triangles(kTriangle);
  // Mode 1 is lines. This primitive comes first in the mesh, so the warning names primitives[0].
  lines["mode"] = 1;
  file.AddMesh({lines, file.Triangles(kTriangle, {}, textured)});
  ModelRead read = Read("warned.glb", file.Glb());
  ASSERT_TRUE(read.mesh) << read.error;
  // Only the triangle's three corners are left; the lines add none.
  EXPECT_EQ(read.mesh->Indices().size(), 3u);
  // Looks for the text in any of the warnings, so neither their order nor further ones matter.
  auto warned = [&](const std::string& text) {
    for (const std::string& w : read.warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(warned("models/warned.glb: meshes[0].primitives[0]: mode 1 is not triangles; skipped"));
  EXPECT_TRUE(warned("models/warned.glb: materials[0]: textures are not supported"));
}

}  // namespace
}  // namespace engine
