/*
 * Draws a small lit scene into an off-screen texture and checks the pixels read back from it. The
 * fixture builds the scene and attaches the renderer; a test then makes its changes, such as
 * shadows off or added passes, before Shoot steps one frame and copies the camera's target into a
 * Picture. At finds the pixel for a world point, so a test can name a place in the scene. Two more
 * tests go without the fixture: frames with no GL context, and bytes that are no PNG.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestEngine.h"
#include "engine/testing/OffscreenGl.h"

namespace engine {
namespace {

float Luminance(glm::vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A red box on a grey floor, lit from the upper right so that its shadow falls to the left.
class BoxOnFloorPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    window = testing::OpenOffscreenGl();
    // Skipping returns from SetUp here, but TearDown still runs, with renderer still null.
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
    renderer = &engine.GetWorld().Service<Renderer>();
    renderer->AttachContext(window->Api());

    Assets& assets = engine.GetAssets();
    auto* floor = engine.Create("Floor")->AddComponent<MeshRenderer>();
    floor->mesh = assets.Load<Mesh>("meshes/plane.json");
    floor->SetSharedMaterial(assets.Load<Material>("materials/grey.json"));
    auto* box = engine.Create("Box")->AddComponent<MeshRenderer>();
    box->mesh = assets.Load<Mesh>("meshes/box.json");
    box->SetSharedMaterial(assets.Load<Material>("materials/red.json"));
    box->GetTransform().SetPosition({0, 0.5f, 0});

    SceneObject* sun = engine.Create("Sun");
    sun->GetTransform().SetRotation(Math::FromEuler({50, -90, 0}));  // travels down and towards -x
    light = sun->AddComponent<Light>();
    light->shadowStrength = 0.8f;

    SceneObject* eye = engine.Create("Camera");
    eye->GetTransform().SetPosition({0, 4, -6});
    eye->GetTransform().LookAt({0, 0.5f, 0});
    camera = eye->AddComponent<Camera>();
    camera->main = true;
    camera->targetTexture = std::make_shared<RenderTexture>(540, 960, 24);
  }

  void TearDown() override {
    // The context must be detached while its window lives: members are destroyed in reverse order,
    // so the window goes before the engine.
    if (renderer) renderer->DetachContext();
  }

  Picture Shoot() {
    engine.Step(1);
    RenderTexture::SetActive(camera->targetTexture);
    Picture picture(540, 960);
    EXPECT_TRUE(picture.ReadPixels(0, 0, 540, 960));
    RenderTexture::SetActive(nullptr);
    return picture;
  }

  // The picture's pixel where a world point shows (pictures count rows from the top).
  glm::vec4 At(const Picture& picture, glm::vec3 world) {
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    // Screen y counts up from the bottom, so in 960 rows s.y = 0 becomes row 959 and s.y = 959.5
    // becomes row 0. The point must be in view, since s.y = 960 would give row -1.
    return picture.Pixel(static_cast<int>(s.x), picture.Height() - 1 - static_cast<int>(s.y));
  }

  TestEngine engine;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  Light* light = nullptr;
};

TEST_F(BoxOnFloorPicture, ShowsTheRedBoxWhereTheCameraSaysAndItsShadowOnTheFloor) {
  const Picture picture = Shoot();
  const std::filesystem::path file = std::filesystem::path(M3D_TEST_OUTPUT) / "box_on_floor.png";
  EXPECT_TRUE(picture.WritePng(file));

  const glm::vec4 top = At(picture, {0, 1.0f, 0});
  EXPECT_GT(top.r, 0.4f);
  EXPECT_LT(top.g, top.r * 0.5f);
  EXPECT_LT(top.b, top.r * 0.5f);

  // For a box one unit wide and high, light falling at 50 degrees carries the shadow 1 / tan 50 =
  // 0.84 past the left side at x = -0.5, to about x = -1.34, so x = -1 lies inside it.
  const glm::vec4 shadowed = At(picture, {-1.0f, 0, 0});
  const glm::vec4 lit = At(picture, {2.0f, 0, 0});
  EXPECT_NEAR(lit.r, lit.g, 0.05f);  // the floor is grey
  EXPECT_LT(Luminance(shadowed), Luminance(lit) * 0.8f);

  const glm::vec4 sky = picture.Pixel(270, 2);  // above the horizon: the clear colour
  EXPECT_NEAR(sky.b, camera->clearColor.b, 0.02f);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(BoxOnFloorPicture, TurningShadowsOffLightsTheFloorEvenly) {
  light->shadows = false;
  const Picture picture = Shoot();
  EXPECT_NEAR(Luminance(At(picture, {-1.0f, 0, 0})), Luminance(At(picture, {2.0f, 0, 0})), 0.03f);
}

TEST_F(BoxOnFloorPicture, PngDecodesToTheRequestedSizeAndPixels) {
  const Picture picture = Shoot();
  const std::vector<std::uint8_t> png = picture.EncodePng();
  ASSERT_FALSE(png.empty());
  auto decoded = Picture::DecodePng(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width(), 540);
  EXPECT_EQ(decoded->Height(), 960);
  EXPECT_EQ(decoded->Format(), PictureFormat::RGB24);
  EXPECT_EQ(decoded->Bytes(), picture.Bytes());
}

TEST_F(BoxOnFloorPicture, PassesAndDebugLinesDrawAfterTheOpaqueMeshes) {
  auto marker = engine.GetAssets().Load<Material>("materials/unlitWhite.json");
  auto cube = Mesh::MakeShape(MeshShape::Box);
  std::vector<RenderPassStage> order;
  // The passes are added in reverse, so the order checked below comes from their stages and not
  // from the order of adding.
  for (RenderPassStage stage : {RenderPassStage::Overlay, RenderPassStage::AfterOpaque}) {
    // stage is captured by value because it changes with the loop; the rest is held by reference,
    // so no frame may run once this test's locals are gone.
    renderer->AddPass(stage, [&, stage](const RenderView& view, PassDrawer& drawer) {
      EXPECT_EQ(view.camera, camera);
      order.push_back(stage);
      DrawState state;
      // The marker is centred on the box's top, so with the depth test on, its lower half would be
      // hidden inside the box.
      state.depthTest = false;  // over the red box
      if (stage == RenderPassStage::Overlay)
        drawer.DrawMesh(*cube, *marker, Math::Compose({0, 1, 0}, {1, 0, 0, 0}, glm::vec3(0.2f)), state);
    });
  }
  DrawLine({2, 0.01f, -1}, {2, 0.01f, 1}, {0, 1, 0, 1}, 1.0f);
  const Picture picture = Shoot();
  EXPECT_EQ(order, (std::vector<RenderPassStage>{RenderPassStage::AfterOpaque, RenderPassStage::Overlay}));
  EXPECT_GT(At(picture, {0, 1, 0}).g, 0.9f);  // the white marker
  // A thin line can miss the one pixel picked for a world point, so green pixels are counted over
  // the whole picture; the limit on red keeps the white marker out.
  int green = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const glm::vec4 p = picture.Pixel(x, y);
      if (p.g > 0.9f && p.r < 0.2f) ++green;
    }
  EXPECT_GT(green, 20);  // the debug line
}

TEST(NullRenderer, FramesRunAndReadingPixelsIsRefusedWithoutAContext) {
  RegisterRenderTypes();
  TestEngine engine;
  engine.GetWorld().Service<Renderer>();
  auto* camera = engine.Create("Camera")->AddComponent<Camera>();
  camera->targetTexture = std::make_shared<RenderTexture>(64, 64);
  engine.Create("Box")->AddComponent<MeshRenderer>()->mesh = Mesh::MakeShape(MeshShape::Box);
  engine.Step(3);
  camera->Render();
  // Without a context the frames make no GL texture, and the refused read below is logged as a
  // warning, so Errors stays empty.
  EXPECT_FALSE(camera->targetTexture->IsCreated());
  Picture picture(64, 64);
  EXPECT_FALSE(picture.ReadPixels(0, 0, 64, 64));
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Warning, "Picture::ReadPixels(): no GL context"));
  EXPECT_TRUE(engine.Errors().empty());
}

TEST(PictureFile, DecodingSomethingElseFailsWithAnError) {
  LogCapture log;
  const std::uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_FALSE(Picture::DecodePng(junk));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Picture::DecodePng()"));
}

}  // namespace
}  // namespace engine
