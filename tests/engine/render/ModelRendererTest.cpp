// glTF models as the meshes of renderers and colliders: loaded once per path, drawn with their
// own materials unless the renderer names some, pictured on the off-screen GL context, and hit by
// rays through the collider that takes the model's geometry.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "tests/engine/mesh/GltfFiles.h"
#include "engine/testing/OffscreenGl.h"

namespace engine {
namespace {

using testing::GltfFile;
using Json = nlohmann::json;

// A unit cube centred on the origin in the file's frame, each face of one vertex colour: the
// file's +z (its front) red, +y green, +x blue, the rest yellow. In our frame the file's +x is
// our -x, so from a camera at the left front above it shows red, green and blue.
GltfFile ColouredCube(int material = -1) {
  struct Face {
    glm::vec3 n, u,
        v;  // u x v = n, so corners (-,-) (+,-) (+,+) (-,+) run counter-clockwise seen from outside
    glm::vec4 color;
  };
  const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};
  const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, blue},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, yellow},
                        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, green}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, yellow},
                        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, red},   {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, yellow}};
  std::vector<glm::vec3> positions, normals;
  std::vector<float> colors;
  std::vector<std::uint16_t> indices;
  for (const Face& f : faces) {
    const auto base = static_cast<std::uint16_t>(positions.size());
    for (glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      positions.push_back(0.5f * (f.n + s.x * f.u + s.y * f.v));
      normals.push_back(f.n);
      colors.insert(colors.end(), {f.color.r, f.color.g, f.color.b, f.color.a});
    }
    indices.insert(indices.end(),
                   {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2), base,
                    static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
  }
  GltfFile file;
  const int normalAccessor = file.AddPositions(normals);
  const int colorAccessor = file.AddAccessor(GltfFile::Bytes(colors), 5126, "VEC4", 24);
  file.AddMesh({file.Triangles(positions, indices, material,
                               {{"NORMAL", normalAccessor}, {"COLOR_0", colorAccessor}})});
  return file;
}

// A wedge standing on y = 0: 1 wide, 1 deep, 0.2 high at the file's -x side and 1 high at its
// +x side (our -x). Flat normals; no material.
GltfFile Wedge() {
  GltfFile file;
  const std::vector<glm::vec3> corners{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f},     {0.5f, 0, 0.5f},
                                       {-0.5f, 0, 0.5f},  {-0.5f, 0.2f, -0.5f}, {0.5f, 1, -0.5f},
                                       {0.5f, 1, 0.5f},   {-0.5f, 0.2f, 0.5f}};
  file.AddTriangles(corners, {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                              1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0});
  return file;
}

// An assets folder of the test's own, with the repo's shaders, materials and meshes beside the
// models it writes.
class ModelAssets : public ::testing::Test {
 protected:
  ModelAssets() {
    for (const char* folder : {"shaders", "materials", "meshes"})
      std::filesystem::copy(TestEngine::DefaultAssetsRoot() / folder, temp.Root() / folder,
                            std::filesystem::copy_options::recursive);
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    engine = std::make_unique<TestEngine>(temp.Root());
  }

  TempFolder temp;
  std::unique_ptr<TestEngine> engine;
};

TEST_F(ModelAssets, AModelIsLoadedOncePerPathAndDrawnWithItsOwnMaterialsUnlessSomeAreNamed) {
  GltfFile file;
  const int paint = file.AddMaterial({1, 0, 0, 1}, "OPAQUE", "Paint");
  const int glass = file.AddMaterial({0, 0, 1, 0.5f}, "BLEND", "Glass");
  file.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, paint);
  file.AddTriangles({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {}, glass);
  temp.Write("models/lamp.glb", file.Glb());

  SceneObject* own = engine->InstantiateJson(
      R"({"name": "Own", "components": [{"type": "MeshRenderer", "mesh": "models/lamp.glb"}]})");
  SceneObject* named = engine->InstantiateJson(
      R"({"name": "Named", "components": [{"type": "MeshRenderer", "mesh": "models/lamp.glb",
                                          "materials": ["materials/white.json"]}]})");
  ASSERT_TRUE(engine->Errors().empty()) << engine->Errors().front();
  auto* a = own->GetComponent<MeshRenderer>();
  auto* b = named->GetComponent<MeshRenderer>();
  ASSERT_TRUE(a->mesh);
  EXPECT_EQ(a->mesh, b->mesh) << "one mesh per path";
  EXPECT_EQ(a->mesh->AssetPath(), "models/lamp.glb");

  // With no list: the model's materials, shared by every renderer of the model.
  ASSERT_EQ(a->DrawCount(), 2u);
  const Material* paintMaterial = a->DrawAt(0).material;
  const Material* glassMaterial = a->DrawAt(1).material;
  ASSERT_TRUE(paintMaterial && glassMaterial);
  EXPECT_EQ(paintMaterial->Name(), "models/lamp.glb: Paint");
  EXPECT_EQ(paintMaterial->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(paintMaterial->blend, BlendMode::Off);
  EXPECT_EQ(glassMaterial->blend, BlendMode::Alpha);
  ASSERT_TRUE(paintMaterial->shader);
  EXPECT_EQ(paintMaterial->shader->AssetPath(), "shaders/lit.json");
  EXPECT_EQ(a->DrawAt(1).range.firstIndex, 3u);
  EXPECT_EQ(a->SharedMaterials().size(), 2u);

  // A list names the first submesh's material; the second keeps the model's.
  ASSERT_EQ(b->DrawCount(), 2u);
  EXPECT_EQ(b->DrawAt(0).material->AssetPath(), "materials/white.json");
  EXPECT_EQ(b->DrawAt(1).material, glassMaterial);

  // Own copies (what a colour change asks for) start from the model's materials.
  std::shared_ptr<Material> copy = a->GetMaterial();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), paintMaterial);
  EXPECT_EQ(copy->color, paintMaterial->color);
  copy->color = glm::vec4(0, 1, 0, 1);
  EXPECT_EQ(paintMaterial->color, glm::vec4(1, 0, 0, 1)) << "the shared material is untouched";
  engine->Step(2);
  EXPECT_TRUE(engine->Errors().empty());
}

TEST_F(ModelAssets, ABadModelReferenceIsOneLocatedErrorAndNoMesh) {
  GltfFile file;
  file.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 9});
  temp.Write("models/broken.glb", file.Glb());
  GltfFile good;
  good.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  temp.Write("models/good.glb", good.Glb());
  std::filesystem::create_directories(temp.Root() / "models/folder.glb");
  struct Case {
    const char* name;
    const char* renderer;  // the MeshRenderer's fields
    std::string error;     // how the one error starts
  };
  const Case cases[] = {
      {"a broken file", R"("mesh": "models/broken.glb")",
       "Assets::Load(): models/broken.glb: accessors[1] (meshes[0].primitives[0].indices): index 9 at "
       "element 2 is "
       "past the 3 vertices of POSITION (referred to from "},
      {"a missing file", R"("mesh": "models/gone.glb")",
       "Assets::Load(): models/gone.glb not found in " + temp.Root().string()},
      {"a folder", R"("mesh": "models/folder.glb")",
       "Assets::Load(): models/folder.glb: is a folder, not a file"},
      {"a path out of the assets folder", R"("mesh": "../models/good.glb")",
       "Assets::Load(): \"../models/good.glb\" is not a path inside the assets folder"},
      {"a model where a material is expected",
       R"("mesh": "models/good.glb", "materials": ["models/good.glb"])",
       "Assets::Load(): models/good.glb is a Mesh file, expected a Material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->Log().Clear();
    SceneObject* thing =
        engine->InstantiateJson(R"({"name": "Thing", "components": [{"type": "MeshRenderer", )" +
                                std::string(c.renderer) + R"(}, {"type": "MeshCollider"}]})");
    ASSERT_NE(thing, nullptr);
    const auto errors = engine->Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    engine->Step(2);  // the object lives on without what it named
    thing->Destroy();
    engine->Step(1);
  }
}

TEST_F(ModelAssets, AMeshColliderTakesTheModelsGeometryAndRaysHitIt) {
  temp.Write("models/wedge.glb", Wedge().Glb());
  SceneObject* item = engine->InstantiateJson(
      R"({"name": "Item", "position": [2, 0, 0],
          "components": [{"type": "RigidBody", "isKinematic": true},
                         {"type": "MeshRenderer", "mesh": "models/wedge.glb"}, {"type": "MeshCollider"}]})");
  ASSERT_TRUE(engine->Errors().empty()) << engine->Errors().front();
  auto* collider = item->GetComponent<MeshCollider>();
  ASSERT_EQ(collider->EffectiveMesh(), item->GetComponent<MeshRenderer>()->mesh);
  engine->Step(1);
  PhysicsWorld& physics = engine->GetWorld().Service<PhysicsWorld>();
  auto down = [&](float x) {
    RayHit hit;
    EXPECT_TRUE(physics.RayCast({{x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, hit)) << "at x = " << x;
    EXPECT_EQ(hit.collider, collider);
    return hit.point.y;
  };
  // The tall side is the file's +x, our -x. (The hull's margin rounds its slope by a few cm.)
  EXPECT_NEAR(down(2.0f - 0.45f), 0.96f, 0.06f);
  EXPECT_NEAR(down(2.0f + 0.45f), 0.24f, 0.06f);
  RayHit miss;
  EXPECT_FALSE(physics.RayCast({{3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, miss)) << "past the wedge";
}

// The cube drawn on the off-screen context: its vertex colours where the faces are, lit by the sun.
class ModelPicture : public ModelAssets {
 protected:
  void SetUp() override {
    window = testing::OpenOffscreenGl();
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
    renderer = &engine->GetWorld().Service<Renderer>();
    renderer->AttachContext(window->Api());

    SceneObject* sun = engine->Create("Sun");
    sun->GetTransform().SetRotation(Math::FromEuler({50, 150, 0}));  // down, towards +x and -z
    light = sun->AddComponent<Light>();
    light->shadowStrength = 0.0f;

    SceneObject* eye = engine->Create("Camera");
    eye->GetTransform().SetPosition({-2.2f, 2.0f, 3.0f});
    eye->GetTransform().LookAt({0, 0, 0});
    camera = eye->AddComponent<Camera>();
    camera->main = true;
    camera->clearColor = {0, 0, 0, 1};
    camera->targetTexture = std::make_shared<RenderTexture>(kSize, kSize, 24);
  }

  void TearDown() override {
    if (renderer) renderer->DetachContext();
  }

  Picture Shoot(const char* keep) {
    engine->Step(1);
    RenderTexture::SetActive(camera->targetTexture);
    Picture picture(kSize, kSize);
    EXPECT_TRUE(picture.ReadPixels(0, 0, kSize, kSize));
    RenderTexture::SetActive(nullptr);
    picture.WritePng(std::filesystem::path(M3D_TEST_OUTPUT) / keep);
    return picture;
  }

  glm::vec4 At(const Picture& picture, glm::vec3 world) {
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return picture.Pixel(static_cast<int>(s.x), picture.Height() - 1 - static_cast<int>(s.y));
  }

  static constexpr int kSize = 256;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  Light* light = nullptr;
};

TEST_F(ModelPicture, AVertexColouredModelShowsItsColoursLitAndTheRightWayRound) {
  temp.Write("models/cube.glb", ColouredCube().Glb());
  engine->InstantiateJson(
      R"({"name": "Cube", "components": [{"type": "MeshRenderer", "mesh": "models/cube.glb"}]})");
  ASSERT_TRUE(engine->Errors().empty()) << engine->Errors().front();
  const Picture lit = Shoot("model_cube.png");
  const glm::vec4 front = At(lit, {0, 0, 0.5f}), top = At(lit, {0, 0.5f, 0}), left = At(lit, {-0.5f, 0, 0});
  EXPECT_GT(front.r, 0.3f);
  EXPECT_LT(front.g + front.b, 0.1f) << "the file's front (red) faces our +z";
  EXPECT_GT(top.g, 0.3f);
  EXPECT_LT(top.r + top.b, 0.1f);
  EXPECT_GT(left.b, 0.3f);
  EXPECT_LT(left.r + left.g, 0.1f) << "the file's +x (blue) is our -x";

  // The sun lights the faces: without it only the even ambient light is left.
  light->Owner().SetActive(false);
  const Picture unlit = Shoot("model_cube_unlit.png");
  EXPECT_GT(top.g, At(unlit, {0, 0.5f, 0}).g + 0.15f);
  EXPECT_GT(front.r, At(unlit, {0, 0, 0.5f}).r + 0.05f);
}

TEST_F(ModelPicture, ASeeThroughMaterialShowsWhatLiesBehindIt) {
  GltfFile glass;
  const int blend = glass.AddMaterial({0, 0, 1, 0.5f}, "BLEND", "Glass");
  glass.AddTriangles({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3}, blend);
  temp.Write("models/glass.glb", glass.Glb());
  temp.Write("models/cube.glb", ColouredCube().Glb());
  // The cube behind, the pane between it and the camera, facing the camera (our +z faces it).
  engine->InstantiateJson(
      R"({"name": "Cube", "components": [{"type": "MeshRenderer", "mesh": "models/cube.glb"}]})");
  SceneObject* pane = engine->InstantiateJson(
      R"({"name": "Pane", "components": [{"type": "MeshRenderer", "mesh": "models/glass.glb"}]})");
  ASSERT_TRUE(engine->Errors().empty()) << engine->Errors().front();
  const glm::vec3 toCamera = glm::normalize(camera->GetTransform().Position());
  pane->GetTransform().SetPosition(toCamera * 1.5f);
  pane->GetTransform().SetRotation(Math::LookRotation(toCamera));
  const Picture picture = Shoot("model_glass.png");
  const glm::vec4 front = At(picture, {0, 0, 0.5f});
  EXPECT_GT(front.r, 0.15f) << "the red face shows through";
  EXPECT_GT(front.b, 0.15f) << "tinted by the blue pane";
}

TEST_F(ModelPicture, ADoubleSidedMaterialShowsItsBackFaceLitAsItsFront) {
  // A pane whose front is the file's +z, in a material of each kind.
  for (bool doubleSided : {false, true}) {
    GltfFile pane;
    const int paint = pane.AddMaterial({0.1f, 0.1f, 0.1f, 1}, "OPAQUE", "Paint");
    pane.json["materials"][paint]["doubleSided"] = doubleSided;
    pane.AddTriangles({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3}, paint);
    temp.Write(doubleSided ? "models/sheet.glb" : "models/pane.glb", pane.Glb());
  }
  struct Case {
    const char* name;
    const char* model;
    bool frontToCamera;
    bool drawn;
  };
  const Case cases[] = {
      {"one-sided, its front to the camera", "models/pane.glb", true, true},
      {"one-sided, its back to the camera", "models/pane.glb", false, false},
      {"double-sided, its front to the camera", "models/sheet.glb", true, true},
      {"double-sided, its back to the camera", "models/sheet.glb", false, true},
  };
  // The camera looks from the side that the sun lights, so a side turned to it is lit.
  const glm::vec3 toCamera = glm::normalize(camera->GetTransform().Position());
  std::optional<float> litFront;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* object = engine->InstantiateJson(R"({"name": "Pane", "components": [{"type": "MeshRenderer",
                                                  "mesh": ")" +
                                                  std::string(c.model) + R"("}]})");
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(engine->Errors().empty()) << engine->Errors().front();
    ASSERT_EQ(object->GetComponent<MeshRenderer>()->DrawAt(0).material->doubleSided,
              std::string(c.model) == "models/sheet.glb");
    object->GetTransform().SetRotation(Math::LookRotation(c.frontToCamera ? toCamera : -toCamera));
    const glm::vec4 centre = At(Shoot("model_sides.png"), {0, 0, 0});
    if (!c.drawn) {
      EXPECT_LT(centre.r + centre.g + centre.b, 0.05f) << "culled: the black clear colour shows";
    } else {
      EXPECT_GT(centre.g, 0.3f);
      if (!litFront) litFront = centre.g;
      EXPECT_NEAR(centre.g, *litFront, 0.03f) << "lit as much as a front turned to the sun";
    }
    object->Destroy();
    engine->Step(1);
  }
}

TEST_F(ModelPicture, ASeeThroughPartCastsNoShadow) {
  GltfFile glass;
  const int blend = glass.AddMaterial({0.2f, 0.5f, 1, 0.3f}, "BLEND", "Glass");
  glass.AddTriangles({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}},
                     {0, 2, 1, 0, 3, 2}, blend);
  temp.Write("models/glass.glb", glass.Glb());
  SceneObject* floor = engine->InstantiateJson(
      R"({"name": "Floor", "scale": [6, 1, 6], "components": [{"type": "MeshRenderer", "mesh": "meshes/plane.json",
                                                              "materials": ["materials/white.json"]}]})");
  SceneObject* pane = engine->InstantiateJson(
      R"({"name": "Pane", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "models/glass.glb"}]})");
  ASSERT_TRUE(floor && pane);
  ASSERT_TRUE(engine->Errors().empty()) << engine->Errors().front();
  light->GetTransform().SetRotation(Math::FromEuler({90, 0, 0}));  // straight down
  light->shadowStrength = 1.0f;
  camera->GetTransform().SetPosition({0, 4, -4});
  camera->GetTransform().LookAt({0, 0, 0});
  // On the floor under the pane (seen past its near edge) and beside it.
  const glm::vec3 under{0.0f, 0.0f, 0.3f}, beside{2.0f, 0.0f, 0.3f};
  const Picture clear = Shoot("model_glass_shadow.png");
  EXPECT_NEAR(At(clear, under).g, At(clear, beside).g, 0.2f) << "glass lets the light through";
  // The same pane made opaque by a material of the renderer's own does cast one.
  pane->GetComponent<MeshRenderer>()->SetSharedMaterial(
      engine->GetAssets().Load<Material>("materials/white.json"));
  const Picture solid = Shoot("model_solid_shadow.png");
  EXPECT_LT(At(solid, under).g + 0.15f, At(solid, beside).g) << "a solid pane shades the floor";
}

}  // namespace
}  // namespace engine
