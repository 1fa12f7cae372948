// The model builder: descriptions parse or give located errors, the geometry faces outwards with
// its colours baked in, .glb files read back as written, and every committed model is what its
// description makes today.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "tools/modelbuilder/GlbFile.h"
#include "tools/modelbuilder/ModelDescription.h"
#include "tools/modelbuilder/ModelGeometry.h"

namespace fs = std::filesystem;
using namespace modelbuilder;

namespace {

// Without M3D_ASSETS the path is relative to the working directory, so the committed-model tests
// must then run from the folder that holds "assets".
fs::path ModelsFolder() {
  const char* assets = std::getenv("M3D_ASSETS");
  return fs::path(assets ? assets : "assets") / "models";
}

// For text that a test expects to be valid. ASSERT macros need a function returning void, so a
// failure is recorded with EXPECT and an empty description is handed back. errors.front() is
// evaluated just when the expectation fails, so an empty list is not read.
ModelDescription Parse(const std::string& text) {
  ParseResult result = ParseDescription(text, "test.json");
  EXPECT_TRUE(result.errors.empty()) << result.errors.front();
  return result.model.value_or(ModelDescription{});
}

// Every triangle of a convex model faces away from the mean of its vertices (a point inside).
void ExpectFacesOutwards(const ModelSurface& surface, const std::string& label) {
  // The mean lies inside only for convex shapes, so a torus cannot be checked this way.
  glm::vec3 middle{0.0f};
  for (const ModelVertex& v : surface.vertices)
    middle += v.position / static_cast<float>(surface.vertices.size());
  for (std::size_t t = 0; t < surface.indices.size(); t += 3) {
    const glm::vec3 a = surface.vertices[surface.indices[t]].position;
    const glm::vec3 b = surface.vertices[surface.indices[t + 1]].position;
    const glm::vec3 c = surface.vertices[surface.indices[t + 2]].position;
    // The cross product follows the corner order. For a=(0,0,1), b=(1,0,1), c=(0,1,1) it is
    // (0,0,1), and with the middle at the origin the dot product is 1. Swapped corners give -1,
    // and a triangle with no area gives 0, which also fails.
    const glm::vec3 face = glm::cross(b - a, c - a);
    ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f - middle), 0.0f) << label << ": triangle " << t / 3;
  }
}

}  // namespace

TEST(ModelDescriptionErrors, EachMistakeIsNamedWithItsFileAndPlace) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"not JSON", "{\"parts\": [\n  {\"shape\": \"box\",,}]}", "test.json: line 2, column 19: not JSON"},
      {"no parts", R"({"name": "X"})", "test.json: /parts: expected an array of at least one part"},
      {"unknown shape", R"({"parts": [{"shape": "blob"}]})",
       "test.json: /parts/0/shape: unknown shape \"blob\""},
      {"missing shape", R"({"parts": [{"radius": 1}]})",
       "test.json: /parts/0/shape: expected the name of a shape"},
      {"measure of another shape", R"({"parts": [{"shape": "box"}, {"shape": "box", "radius": 1}]})",
       "test.json: /parts/1/radius: a box has no \"radius\""},
      {"typo", R"({"parts": [{"shape": "sphere", "radus": 1}]})",
       "test.json: /parts/0/radus: unknown key \"radus\""},
      {"negative radius", R"({"parts": [{"shape": "sphere", "radius": -1}]})",
       "test.json: /parts/0/radius: expected a number above 0 to 10, found -1"},
      {"bad colour", R"({"parts": [{"shape": "box", "color": "#12345"}]})",
       "test.json: /parts/0/color: expected \"#RRGGBB\", found \"#12345\""},
      {"colour out of range", R"({"parts": [{"shape": "box", "color": [2, 0, 0]}]})",
       "test.json: /parts/0/color: expected \"#RRGGBB\" or an array of three numbers from 0 to 1"},
      {"short vector", R"({"parts": [{"shape": "box", "position": [1, 2]}]})",
       "test.json: /parts/0/position: expected an array of three numbers"},
      {"too many segments", R"({"parts": [{"shape": "sphere", "segments": 200}]})",
       "test.json: /parts/0/segments: expected a whole number from 3 to 48"},
      {"flat scale", R"({"parts": [{"shape": "box", "scale": [1, 0, 1]}]})",
       "test.json: /parts/0/scale: a scale of 0 flattens the part"},
      {"fat tube", R"({"parts": [{"shape": "torus", "radius": 0.2, "tube": 0.3}]})",
       "test.json: /parts/0/tube: the tube must be thinner than the radius"},
      {"bad shading", R"({"shading": "glossy", "parts": [{"shape": "box"}]})",
       "test.json: /shading: expected \"flat\" or \"smooth\""},
      {"unknown model key", R"({"part": [], "parts": [{"shape": "box"}]})",
       "test.json: /part: unknown key \"part\""},
  };
  for (const Case& c : cases) {
    const ParseResult result = ParseDescription(c.text, "test.json");
    EXPECT_FALSE(result.model) << c.name;
    ASSERT_FALSE(result.errors.empty()) << c.name;
    // rfind with position 0 can match just at the start, so the expected text is a prefix and what
    // a message adds after it is left open.
    EXPECT_EQ(result.errors.front().rfind(c.error, 0), 0u) << c.name << ": " << result.errors.front();
  }
}

TEST(ModelDescriptionErrors, EveryBadPartIsReportedAtOnce) {
  const ParseResult result = ParseDescription(
      R"({"parts": [{"shape": "box", "size": [1, -1, 1]}, {"shape": "cone"}, {"shape": "ball"}]})",
      "many.json");
  // The cone takes its defaults and is no error, so the count is exactly 2. The indices 0 and 2
  // show that a bad part neither ends the parsing nor shifts the numbering.
  ASSERT_EQ(result.errors.size(), 2u);
  EXPECT_EQ(result.errors[0], "many.json: /parts/0/size: expected three numbers above 0");
  EXPECT_EQ(result.errors[1].rfind("many.json: /parts/2/shape: unknown shape \"ball\"", 0), 0u);
}

TEST(ModelDescription, ReadsColoursMeasuresAndDefaults) {
  const ModelDescription model = Parse(R"({"shading": "smooth", "parts": [
      {"shape": "cylinder", "radius": 0.2, "radiusTop": 0.1, "height": 0.5, "segments": 8, "color": "#FF8000",
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 2, 1]},
      {"shape": "box", "color": [0, 0.5, 1], "opacity": 0.5, "shading": "flat"}]})");
  ASSERT_EQ(model.parts.size(), 2u);
  // The JSON gives no name, so it comes from the file name "test.json" that Parse passes.
  EXPECT_EQ(model.name, "test");
  const Part& cylinder = model.parts[0];
  EXPECT_EQ(cylinder.shape, Shape::Cylinder);
  EXPECT_FLOAT_EQ(cylinder.radiusTop, 0.1f);
  EXPECT_EQ(cylinder.segments, 8);
  // 0x80 is 128, and the parsed colour is still 128 / 255, about 0.502. The change to linear
  // values happens later, in BuildGeometry.
  EXPECT_NEAR(cylinder.color.g, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(cylinder.shading, Shading::Smooth);
  EXPECT_EQ(cylinder.scale, glm::vec3(1, 2, 1));
  EXPECT_EQ(model.parts[1].shading, Shading::Flat);
  EXPECT_FLOAT_EQ(model.parts[1].opacity, 0.5f);
}

TEST(ModelGeometry, EveryShapeFacesOutwardsTurnedScaledOrMirrored) {
  // Convex shapes only, as ExpectFacesOutwards requires. Ten shapes in three placements and two
  // shadings make 60 models.
  const char* shapes[] = {
      R"({"shape": "box", "size": [0.4, 0.2, 0.3]})",
      R"({"shape": "roundedBox", "size": [0.4, 0.3, 0.3], "bevel": 0.05, "segments": 8})",
      R"({"shape": "sphere", "radius": 0.3, "segments": 10})",
      R"({"shape": "hemisphere", "radius": 0.3, "segments": 10})",
      R"({"shape": "cylinder", "radius": 0.2, "height": 0.4, "segments": 9})",
      R"({"shape": "cylinder", "radius": 0.2, "radiusTop": 0.05, "height": 0.4, "segments": 9})",
      R"({"shape": "cone", "radius": 0.2, "height": 0.4, "segments": 7})",
      R"({"shape": "capsule", "radius": 0.1, "height": 0.5, "segments": 8})",
      R"({"shape": "wedge", "size": [0.4, 0.3, 0.5]})",
      R"({"shape": "wedge", "size": [0.4, 0.3, 0.5], "apex": 0.5})",
  };
  // The last placement mirrors x. A negative scale on one axis turns the corner order of every
  // triangle around, so the builder has to swap it back for the faces to point outwards.
  const char* placements[] = {
      R"("position": [1, 2, 3])",
      R"("position": [0, 1, 0], "rotation": [30, 60, 90], "scale": [1, 2, 0.5])",
      R"("position": [0, 1, 0], "scale": [-1, 1, 1])",
  };
  for (const char* shape : shapes) {
    for (const char* placement : placements) {
      // Puts the placement in front of the closing brace: {"shape": "box"} becomes {"shape":
      // "box", "position": [1, 2, 3]}. A shape string must therefore end with its brace, with
      // nothing after it.
      const std::string part =
          std::string(shape).insert(std::string(shape).size() - 1, std::string(", ") + placement);
      for (const char* shading : {"flat", "smooth"}) {
        const std::string text = std::string("{\"shading\": \"") + shading + "\", \"parts\": [" + part + "]}";
        const ModelGeometry geometry = BuildGeometry(Parse(text));
        // Without triangles the check below would loop over nothing and pass.
        ASSERT_GT(geometry.TriangleCount(), 0) << text;
        ExpectFacesOutwards(geometry.opaque, text);
      }
    }
  }
}

TEST(ModelGeometry, PartsArePlacedTurnedZThenXThenY) {
  // A long thin box along x, turned 90 degrees about z (now along y), then about y (unchanged).
  const ModelGeometry geometry = BuildGeometry(Parse(
      R"({"parts": [{"shape": "box", "size": [1, 0.1, 0.2], "rotation": [0, 90, 90], "position": [0, 0.5, 0]}]})"));
  // The sizes start as 1, 0.1, 0.2. The z turn makes them 0.1, 1, 0.2 and the y turn 0.2, 1, 0.1,
  // so the box is 1 high and its centre at 0.5 puts it between 0 and 1. Turning about y first
  // would give a height of 0.2.
  EXPECT_NEAR(geometry.Min().y, 0.0f, 1e-5f);
  EXPECT_NEAR(geometry.Max().y, 1.0f, 1e-5f);
  EXPECT_NEAR(geometry.Max().x - geometry.Min().x, 0.2f, 1e-5f);  // the box's z turned onto x
  EXPECT_NEAR(geometry.Max().z - geometry.Min().z, 0.1f, 1e-5f);
}

TEST(ModelGeometry, ColoursAreBakedLinearAndSeeThroughPartsGoApart) {
  const ModelGeometry geometry = BuildGeometry(Parse(R"({"parts": [
      {"shape": "box", "color": "#FF8000"},
      {"shape": "sphere", "segments": 6, "color": [1, 1, 1], "opacity": 0.4}]})"));
  ASSERT_FALSE(geometry.opaque.Empty());
  ASSERT_FALSE(geometry.seeThrough.Empty());
  EXPECT_EQ(geometry.opaque.TriangleCount(), 12);
  for (const ModelVertex& v : geometry.opaque.vertices) {
    EXPECT_FLOAT_EQ(v.color.r, 1.0f);
    EXPECT_NEAR(v.color.g, LinearFromSrgb(128 / 255.0f), 1e-6f);
    // The literal pins the conversion itself, since the line above calls LinearFromSrgb and would
    // miss a change there that the builder shared. The sRGB curve gives ((0.502 + 0.055) / 1.055)
    // ^ 2.4, about 0.216.
    EXPECT_NEAR(v.color.g, 0.2158f, 1e-3f);
    EXPECT_FLOAT_EQ(v.color.a, 1.0f);
  }
  for (const ModelVertex& v : geometry.seeThrough.vertices) EXPECT_FLOAT_EQ(v.color.a, 0.4f);
}

TEST(ModelGeometry, FlatPartsHaveOneNormalPerFaceAndSmoothPartsShareCorners) {
  // A printf pattern whose %s takes the shading. The filled text must fit the 200 bytes below, or
  // snprintf cuts it and the JSON no longer parses.
  const char* sphere = R"({"shading": "%s", "parts": [{"shape": "sphere", "radius": 0.5, "segments": 8}]})";
  char text[200];
  std::snprintf(text, sizeof text, sphere, "flat");
  const ModelGeometry flat = BuildGeometry(Parse(text));
  std::snprintf(text, sizeof text, sphere, "smooth");
  const ModelGeometry smooth = BuildGeometry(Parse(text));
  EXPECT_EQ(flat.TriangleCount(), smooth.TriangleCount());
  // A vertex carries one normal, so flat faces that meet at a corner each need their own vertex
  // there, while smooth faces use one together. The triangle count stays the same.
  EXPECT_LT(smooth.opaque.vertices.size(), flat.opaque.vertices.size());
  for (std::size_t t = 0; t < flat.opaque.indices.size(); t += 3) {
    const glm::vec3 n = flat.opaque.vertices[flat.opaque.indices[t]].normal;
    EXPECT_NEAR(glm::dot(n, flat.opaque.vertices[flat.opaque.indices[t + 1]].normal), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(n, flat.opaque.vertices[flat.opaque.indices[t + 2]].normal), 1.0f, 1e-4f);
  }
  for (const ModelVertex& v : smooth.opaque.vertices)
    EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.0f, 1e-4f);
}

TEST(GlbFile, ReadsBackWhatItWroteWithWhiteMaterialsOnOneOrTwoPrimitives) {
  const ModelGeometry geometry = BuildGeometry(Parse(R"({"parts": [
      {"shape": "torus", "radius": 0.3, "tube": 0.1, "segments": 12, "color": "#2080FF"},
      {"shape": "cone", "segments": 6, "opacity": 0.5}]})"));
  std::string error;
  const auto model = ReadGlb(GlbBytes(geometry), "memory", error);
  ASSERT_TRUE(model) << error;
  // The opaque torus and the half-transparent cone each fill a surface of their own, and each
  // surface becomes one primitive.
  EXPECT_EQ(model->primitiveCount, 2);
  EXPECT_EQ(model->geometry.name, "test");
  EXPECT_EQ(CompareGeometry(geometry, model->geometry), "");

  const ModelGeometry opaqueOnly = BuildGeometry(Parse(R"({"parts": [{"shape": "box"}]})"));
  const auto single = ReadGlb(GlbBytes(opaqueOnly), "memory", error);
  ASSERT_TRUE(single) << error;
  // A surface with no triangles is left out of the file rather than written as an empty primitive,
  // and it reads back as an empty surface.
  EXPECT_EQ(single->primitiveCount, 1);
  EXPECT_TRUE(single->geometry.seeThrough.Empty());
}

TEST(GlbFile, ComparisonNamesWhatDiffers) {
  const ModelGeometry a = BuildGeometry(Parse(R"({"parts": [{"shape": "box"}]})"));
  ModelGeometry moved = a;
  moved.opaque.vertices[3].position.x += 0.01f;
  EXPECT_EQ(CompareGeometry(a, moved), "the opaque surface: vertex 3 is elsewhere");
  ModelGeometry recoloured = a;
  recoloured.opaque.vertices[0].color.g = 0.5f;
  EXPECT_EQ(CompareGeometry(a, recoloured), "the opaque surface: vertex 0 has another colour");
  const ModelGeometry b =
      BuildGeometry(Parse(R"({"parts": [{"shape": "box"}, {"shape": "box", "position": [2, 0, 0]}]})"));
  // The first argument is the expected geometry and the second the found one: two boxes have 24
  // triangles against 12.
  EXPECT_EQ(CompareGeometry(a, b), "the opaque surface: 24 triangles, expected 12");
}

TEST(GlbFile, FilesThatAreNotModelsGiveTheirNameAndReason) {
  std::string error;
  const std::string text = "not a model at all, but long enough to be read as one";
  // A binary glTF file opens with the four bytes "glTF". This text opens with "not ", so it is
  // turned down at the magic number although it is longer than a header.
  EXPECT_FALSE(ReadGlb(std::vector<unsigned char>(text.begin(), text.end()), "junk.glb", error));
  EXPECT_NE(error.find("junk.glb: "), std::string::npos) << error;
  EXPECT_NE(error.find("Invalid magic"), std::string::npos) << error;
  EXPECT_FALSE(ReadGlb(fs::path("no/such/model.glb"), error));
  // error still holds the text of the call above, so full equality also shows that ReadGlb
  // replaces it instead of adding to it.
  EXPECT_EQ(error, "no/such/model.glb: cannot be read");
}

// The committed models: each description builds within the budget and its .glb is what it makes
// now; a .glb without a description (a designer's export) must still load and keep to the budget.
TEST(CommittedModels, EveryDescriptionBuildsAndMatchesItsGlb) {
  const fs::path folder = ModelsFolder();
  int described = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder / "src")) {
    if (entry.path().extension() != ".json") continue;
    ++described;
    SCOPED_TRACE(entry.path().string());
    const ParseResult parsed = ReadDescription(entry.path());
    ASSERT_TRUE(parsed.model) << parsed.errors.front();
    const ModelGeometry geometry = BuildGeometry(*parsed.model);
    EXPECT_LE(geometry.TriangleCount(), kTriangleBudget);
    std::string error;
    // src/x.json belongs to x.glb one folder up; the shared stem ties the two together.
    const auto written = ReadGlb(folder / (entry.path().stem().string() + ".glb"), error);
    ASSERT_TRUE(written) << error << " (run: cmake --build build --target models)";
    EXPECT_EQ(CompareGeometry(geometry, written->geometry), "")
        << "(run: cmake --build build --target models)";
  }
  // Guards against a folder without descriptions, where the loop would check nothing and pass.
  EXPECT_GT(described, 0);
}

TEST(CommittedModels, EveryGlbLoadsKeepsTheBudgetAndRestsOnTheGround) {
  for (const fs::directory_entry& entry : fs::directory_iterator(ModelsFolder())) {
    if (entry.path().extension() != ".glb") continue;
    SCOPED_TRACE(entry.path().string());
    std::string error;
    const auto model = ReadGlb(entry.path(), error);
    ASSERT_TRUE(model) << error;
    EXPECT_LE(model->geometry.TriangleCount(), kTriangleBudget);
    EXPECT_GE(model->primitiveCount, 1);
    EXPECT_LE(model->primitiveCount, 2);
    // The lowest point may lie up to 0.01 above or below y = 0; a model centred on the origin
    // would fail.
    EXPECT_NEAR(model->geometry.Min().y, 0.0f, 0.01f);
    const glm::vec3 size = model->geometry.Max() - model->geometry.Min();
    EXPECT_LE(std::max({size.x, size.y, size.z}), 2.2f);
    EXPECT_GE(std::max({size.x, size.y, size.z}), 0.2f);
  }
}
