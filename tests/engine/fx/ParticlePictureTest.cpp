// Particles on a real GL context (SDL's off-screen driver): a burst in front of the camera shows
// its colours in the picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestEngine.h"
#include "tests/engine/fx/ParticleTestSupport.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/engine/render/ShaderCompileCheck.h"

namespace {

using engine::MinMaxFloat;
using engine::ParticleSystem;

// Renders particles into a 200 by 200 texture and judges them by the colours of single pixels.
// SetUp opens the off-screen context, hands it to the renderer and points a camera at the origin;
// without a context the fixture's tests are skipped. A test places its bursts first, then calls
// Shoot, which runs the frames and copies the texture into a picture, and At finds the pixel that
// shows a given world point. The shader test at the end stands outside the fixture.
class ParticlePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterRenderTypes();
    engine::RegisterFxTypes();
    window = engine::testing::OpenOffscreenGl();
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver";
    renderer = &engine.GetWorld().Service<engine::Renderer>();
    renderer->AttachContext(window->Api());

    engine::SceneObject* eye = engine.Create("Camera");
    // The camera looks along +z, so bursts at z = 0 lie 5 units in front of it.
    eye->GetTransform().SetPosition({0, 0, -5});
    camera = eye->AddComponent<engine::Camera>();
    camera->clearColor = {0, 0, 0, 1};
    // Shoot and At count on this size: the picture read back is 200 by 200 as well.
    camera->targetTexture = std::make_shared<engine::RenderTexture>(200, 200, 24);
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when renderer is still null. Detaching here comes
    // before the members are destroyed, so the window still exists.
    if (renderer) renderer->DetachContext();
  }

  /// A burst of `count` still particles of `color` in a box around `at`.
  ParticleSystem* Burst(glm::vec3 at, glm::vec4 color, const char* name) {
    return fxtest::MakeSystem(
        engine,
        [&](ParticleSystem& s) {
          s.bursts = {{0.0f, 40}};
          // Particles half a unit wide in a box one unit wide overlap heavily, so the pixel at the
          // centre of a burst is covered.
          s.startSize = MinMaxFloat::Constant(0.5f);
          s.startColor = engine::MinMaxColor::Constant(color);
          s.shape.kind = engine::EmitterShapeKind::Box;
          s.shape.size = {1.0f, 1.0f, 0.2f};
          s.GetTransform().SetPosition(at);
        },
        name);
  }

  engine::Picture Shoot() {
    engine.Step(2);
    // The pixels are read from the active target, so the camera's texture is made active for the
    // read and released after it.
    engine::RenderTexture::SetActive(camera->targetTexture);
    engine::Picture picture(200, 200);
    // An ASSERT would not compile here, since it returns without a value and this method returns a
    // picture.
    EXPECT_TRUE(picture.ReadPixels(0, 0, 200, 200));
    engine::RenderTexture::SetActive(nullptr);
    return picture;
  }

  glm::vec4 At(const engine::Picture& picture, glm::vec3 world) {
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    // Screen y and picture rows count from opposite edges: y = 150 of 200 becomes row 49.
    return picture.Pixel(static_cast<int>(s.x), picture.Height() - 1 - static_cast<int>(s.y));
  }

  engine::TestEngine engine;
  std::unique_ptr<engine::Window> window;
  engine::Renderer* renderer = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(ParticlePicture, ABurstInFrontOfTheCameraShowsItsColours) {
  Burst({-1.2f, 0, 0}, {1.0f, 0.1f, 0.1f, 1.0f}, "Red");
  Burst({1.2f, 0, 0}, {0.1f, 0.3f, 1.0f, 1.0f}, "Blue");
  const engine::Picture picture = Shoot();
  EXPECT_TRUE(picture.WritePng(std::filesystem::path(M3D_TEST_OUTPUT) / "particle_burst.png"));

  const glm::vec4 red = At(picture, {-1.2f, 0, 0});
  EXPECT_GT(red.r, 0.8f);
  EXPECT_LT(red.b, 0.3f);
  const glm::vec4 blue = At(picture, {1.2f, 0, 0});
  EXPECT_GT(blue.b, 0.8f);
  EXPECT_LT(blue.r, 0.3f);
  // The boxes reach up to y = 0.5 and half a particle adds 0.25, so a point at 2 is well clear of
  // both bursts.
  const glm::vec4 above = At(picture, {0, 2.0f, 0});
  EXPECT_LT(above.r + above.g + above.b, 0.05f) << "nothing drawn where there are no particles";
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(ParticlePicture, TumblingConfettiAndFadedParticlesDrawToo) {
  ParticleSystem* confetti = Burst({0, 0, 0}, {0.1f, 1.0f, 0.1f, 1.0f}, "Confetti");
  // The system is already on, but no frame has run yet, so the first one drawn has this facing and
  // material.
  confetti->facing = engine::ParticleFacing::Tumble;
  confetti->material = engine.GetAssets().Load<engine::Material>("materials/particleSquare.json");
  // White on a black background would stand out at once if the alpha were ignored.
  ParticleSystem* faded = Burst({0, 1.5f, 0}, {1.0f, 1.0f, 1.0f, 0.0f}, "Faded");
  (void)faded;
  const engine::Picture picture = Shoot();
  EXPECT_TRUE(picture.WritePng(std::filesystem::path(M3D_TEST_OUTPUT) / "particle_confetti.png"));
  int green = 0;
  for (int y = 60; y < 140; ++y) {
    for (int x = 60; x < 140; ++x) green += picture.Pixel(x, y).g > 0.5f ? 1 : 0;
  }
  // The square holds 6400 pixels; the low bar of 200 allows for tumbling particles seen nearly
  // edge-on.
  EXPECT_GT(green, 200);
  const glm::vec4 invisible = At(picture, {0, 1.5f, 0});
  EXPECT_LT(invisible.r, 0.05f) << "alpha 0 draws nothing";
}

TEST(ParticleShader, CompilesAsGlsl330CoreAndAsGlslEs300) {
  engine::RegisterFxTypes();
  engine::testing::ExpectShadersCompileOnDesktopAndPhone({"fx/shaders/particle.json"});
}

}  // namespace
