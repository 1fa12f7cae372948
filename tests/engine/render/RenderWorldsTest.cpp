// Two worlds in one process: each renderer's GL context and active render target are its own
// world's, and a frame's draws are few: one shadow map, one call per mesh and material; draws
// follow an order that is the same in every run.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestEngine.h"
#include "engine/testing/OffscreenGl.h"

namespace engine {
namespace {

class TwoWorlds : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    window = testing::OpenOffscreenGl();
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  }
  void TearDown() override {
    if (drawing) drawing->DetachContext();
    engine_.reset();
  }
  // The test's engine; it outlives the test body, so that TearDown can detach its renderer.
  TestEngine& MakeEngine() {
    engine_ = std::make_unique<TestEngine>();
    return *engine_;
  }

  std::unique_ptr<Window> window;
  Renderer* drawing = nullptr;
  std::unique_ptr<TestEngine> engine_;
};

TEST_F(TwoWorlds, OnlyTheWorldWithAContextMakesGlObjectsAndEachKeepsItsOwnActiveTarget) {
  TestEngine& engine = MakeEngine();  // its world is current and stays the one with the context
  World& withContext = engine.GetWorld();
  drawing = &withContext.Service<Renderer>();
  drawing->AttachContext(window->Api());
  auto first = std::make_shared<RenderTexture>(8, 8);
  RenderTexture::SetActive(first);

  World other;  // a second world: it becomes current while it is made
  other.MakeCurrent();
  EXPECT_EQ(Renderer::Live(), nullptr) << "the other world has no context";
  RenderTexture elsewhere(8, 8);
  EXPECT_FALSE(elsewhere.Create());
  EXPECT_EQ(RenderTexture::Active(), nullptr) << "the first world's target is not this world's";
  auto second = std::make_shared<RenderTexture>(4, 4);
  RenderTexture::SetActive(second);
  Picture picture(4, 4);
  EXPECT_FALSE(picture.ReadPixels(0, 0, 4, 4));
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Warning, "Picture::ReadPixels(): no GL context"));
  // A renderer detached in this world leaves the other's context alone.
  other.Service<Renderer>().DetachContext();

  withContext.MakeCurrent();
  EXPECT_EQ(Renderer::Live(), drawing);
  EXPECT_EQ(RenderTexture::Active(), first);
  EXPECT_TRUE(elsewhere.Create()) << "made under the first world's context now";
  EXPECT_TRUE(picture.ReadPixels(0, 0, 4, 4));
}

TEST_F(TwoWorlds, ATextureOutlivingItsContextFreesNothing) {
  TestEngine& engine = MakeEngine();
  drawing = &engine.GetWorld().Service<Renderer>();
  drawing->AttachContext(window->Api());
  auto target = std::make_unique<RenderTexture>(8, 8);
  ASSERT_TRUE(target->Create());
  drawing->DetachContext();
  drawing = nullptr;
  target.reset();  // would delete names of a context it no longer belongs to; must make no GL call
  SUCCEED();
}

TEST_F(TwoWorlds, AFrameDrawsTheShadowMapOnceAndEachMeshAndMaterialInOneCallPerCamera) {
  TestEngine& engine = MakeEngine();
  drawing = &engine.GetWorld().Service<Renderer>();
  drawing->AttachContext(window->Api());
  Assets& assets = engine.GetAssets();
  auto place = [&](const char* name, glm::vec3 position) {
    auto* r = engine.Create(name)->AddComponent<MeshRenderer>();
    r->mesh = assets.Load<Mesh>("meshes/box.json");
    r->SetSharedMaterial(assets.Load<Material>("materials/red.json"));
    r->GetTransform().SetPosition(position);
    return r;
  };
  place("Seen", {0, 0.5f, 0});
  place("Also seen", {1, 0.5f, 0});
  MeshRenderer* behind = place("Behind", {0, 0.5f, -40});
  MeshRenderer* green = place("Green", {-1, 0.5f, 0});
  green->SetSharedMaterial(assets.Load<Material>("materials/green.json"));
  engine.Create("Sun")->AddComponent<Light>()->GetTransform().SetRotation(Math::FromEuler({50, 30, 0}));
  for (int i = 0; i < 2; ++i) {
    SceneObject* eye = engine.Create("Camera");
    eye->GetTransform().SetPosition({0, 3, -6});
    eye->GetTransform().LookAt({0, 0.5f, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->targetTexture = std::make_shared<RenderTexture>(64, 64);
  }
  engine.Step(1);
  const RenderStats& stats = drawing->Stats();
  EXPECT_EQ(stats.shadowDraws, 1) << "one shadow map for both cameras, the four boxes in one draw";
  EXPECT_EQ(stats.culled, 2) << "the box behind each camera";
  EXPECT_EQ(stats.drawCalls, 1 + 2 * 2) << "per camera: the two red boxes at once, the green one";

  behind->SetEnabled(false);
  engine.Step(1);
  EXPECT_EQ(drawing->Stats().culled, 0) << "a disabled renderer leaves the list";
}

TEST_F(TwoWorlds, SeeThroughDrawsFollowSortingLayersThenOrderThenDistance) {
  TestEngine& engine = MakeEngine();
  drawing = &engine.GetWorld().Service<Renderer>();
  drawing->AttachContext(window->Api());
  Assets& assets = engine.GetAssets();
  auto glass = [&](const char* name, glm::vec4 colour, float z) {
    auto material = assets.Load<Material>("materials/unlitWhite.json")->Clone();
    material->color = colour;
    material->blend = BlendMode::Alpha;
    auto* r = engine.Create(name)->AddComponent<MeshRenderer>();
    r->mesh = assets.Load<Mesh>("meshes/box.json");
    r->SetSharedMaterial(material);
    r->GetTransform().SetPosition({0, 0, z});
    return r;
  };
  MeshRenderer* nearRed = glass("Near", {1, 0, 0, 0.7f}, 0.0f);
  MeshRenderer* farBlue = glass("Far", {0, 0, 1, 0.7f}, 3.0f);
  SceneObject* eye = engine.Create("Camera");
  eye->GetTransform().SetPosition({0, 0, -5});
  auto* camera = eye->AddComponent<Camera>();
  camera->clearColor = {0, 0, 0, 1};
  camera->targetTexture = std::make_shared<RenderTexture>(32, 32);
  auto centre = [&] {
    engine.Step(1);
    RenderTexture::SetActive(camera->targetTexture);
    Picture picture(32, 32);
    EXPECT_TRUE(picture.ReadPixels(0, 0, 32, 32));
    RenderTexture::SetActive(nullptr);
    return picture.Pixel(16, 16);
  };
  // One layer: far to near, so the near red one is laid last and shows most.
  glm::vec4 c = centre();
  EXPECT_GT(c.r, c.b);
  // The far one in a later layer goes on top of the near one.
  drawing->SetSortingLayers({"Default", "Front"});
  farBlue->sortingLayer = "Front";
  c = centre();
  EXPECT_GT(c.b, c.r);
  // Within one layer a higher order goes on top, whatever the distance.
  farBlue->sortingLayer = "Default";
  farBlue->sortingOrder = 1;
  c = centre();
  EXPECT_GT(c.b, c.r);
  nearRed->sortingOrder = 2;
  c = centre();
  EXPECT_GT(c.r, c.b);
}

// Two opaque boxes in one place tie in depth at every pixel: the one drawn last shows (the depth
// test passes on equal). Which one that is must not hang on where the heap put their materials,
// or a run and its replay, or two runs, draw different pictures: the material made later goes
// later, also when it sits at a lower address (the slot of one freed before).
TEST_F(TwoWorlds, OpaqueDrawsThatTieInDepthGoInTheOrderTheirMaterialsWereMade) {
  TestEngine& engine = MakeEngine();
  drawing = &engine.GetWorld().Service<Renderer>();
  drawing->AttachContext(window->Api());
  Assets& assets = engine.GetAssets();
  const std::shared_ptr<Material> white = assets.Load<Material>("materials/unlitWhite.json");
  ASSERT_TRUE(white);
  SceneObject* eye = engine.Create("Camera");
  eye->GetTransform().SetPosition({0, 0, -5});
  auto* camera = eye->AddComponent<Camera>();
  camera->clearColor = {0, 0, 0, 1};
  camera->targetTexture = std::make_shared<RenderTexture>(16, 16);
  for (const bool laterAtAFreedPlace : {true, false}) {
    SCOPED_TRACE(laterAtAFreedPlace ? "the later material where a freed one was" : "one after the other");
    std::shared_ptr<Material> freed = laterAtAFreedPlace ? white->Clone() : nullptr;
    std::shared_ptr<Material> first = white->Clone();
    first->color = {1, 0, 0, 1};
    freed.reset();
    std::shared_ptr<Material> later = white->Clone();
    later->color = {0, 1, 0, 1};
    SceneObject* boxes[2];
    // The later material's box is made first, so the order of the renderers does not decide.
    for (int i = 0; i < 2; ++i) {
      boxes[i] = engine.Create(i == 0 ? "Later" : "First");
      auto* r = boxes[i]->AddComponent<MeshRenderer>();
      r->mesh = assets.Load<Mesh>("meshes/box.json");
      r->SetSharedMaterial(i == 0 ? later : first);
    }
    engine.Step(1);
    RenderTexture::SetActive(camera->targetTexture);
    Picture picture(16, 16);
    EXPECT_TRUE(picture.ReadPixels(0, 0, 16, 16));
    RenderTexture::SetActive(nullptr);
    const glm::vec4 c = picture.Pixel(8, 8);
    EXPECT_GT(c.g, 0.9f) << "the box of the material made later is drawn last";
    EXPECT_LT(c.r, 0.1f);
    for (SceneObject* box : boxes) box->Destroy();
    engine.Step(1);
  }
}

}  // namespace
}  // namespace engine
