// What a player sees of a shadow: a box on a sandy floor above a huge backdrop that casts nothing,
// under a warm light that lights the floor beyond white (as on the game's board). The box's
// shadow has a sharp, clean edge, reaches the box's foot, and leaves lit surfaces even.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/OffscreenGl.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

float Luminance(glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// How far `c` lies from the straight line of colours between `a` and `b`.
float OffTheLine(glm::vec3 c, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = b - a;
  const float t = std::clamp(glm::dot(c - a, d) / glm::dot(d, d), 0.0f, 1.0f);
  return glm::length(c - (a + t * d));
}

class ShadowPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    window = testing::OpenOffscreenGl();
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
    renderer = &engine.GetWorld().Service<Renderer>();
    renderer->AttachContext(window->Api());

    Assets& assets = engine.GetAssets();
    const auto lit = assets.Load<Shader>("shaders/lit.json");
    auto material = [&](glm::vec4 colour) {
      auto m = std::make_shared<Material>();
      m->shader = lit;
      m->color = colour;
      return m;
    };
    auto* floor = engine.Create("Floor")->AddComponent<MeshRenderer>();
    floor->mesh = assets.Load<Mesh>("meshes/plane.json");  // 10 x 10 m
    floor->SetSharedMaterial(material({0.9f, 0.72f, 0.5f, 1.0f}));
    auto* backdrop = engine.Create("Backdrop")->AddComponent<MeshRenderer>();
    backdrop->mesh = assets.Load<Mesh>("meshes/box.json");
    backdrop->SetSharedMaterial(material({0.2f, 0.5f, 0.55f, 1.0f}));
    backdrop->castShadows = false;
    backdrop->GetTransform().SetPosition({0, -1.6f, 0});
    backdrop->GetTransform().SetLocalScale({80, 0.2f, 80});
    auto* box = engine.Create("Box")->AddComponent<MeshRenderer>();
    box->mesh = assets.Load<Mesh>("meshes/box.json");  // 1 m, standing on the floor
    box->SetSharedMaterial(material({0.3f, 0.5f, 0.9f, 1.0f}));
    box->GetTransform().SetPosition({0, 0.5f, 0});

    SceneObject* sun = engine.Create("Sun");
    sun->GetTransform().SetRotation(Math::FromEuler({50, -90, 0}));  // travels down and towards -x
    Light* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.9f, 0.76f, 1.0f};
    light->ambientColor = {0.5f, 0.44f, 0.42f, 1.0f};
    light->shadowStrength = 0.55f;

    SceneObject* eye = engine.Create("Camera");
    eye->GetTransform().SetPosition({0, 4, -6});
    eye->GetTransform().LookAt({0, 0.5f, 0});
    camera = eye->AddComponent<Camera>();
    camera->main = true;
    camera->targetTexture = std::make_shared<RenderTexture>(540, 960, 24);

    engine.Step(1);
    RenderTexture::SetActive(camera->targetTexture);
    ASSERT_TRUE(picture.ReadPixels(0, 0, 540, 960));
    RenderTexture::SetActive(nullptr);
    picture.WritePng(std::filesystem::path(M3D_TEST_OUTPUT) / "shadow_of_a_box.png");  // to look at
  }

  void TearDown() override {
    if (renderer) renderer->DetachContext();
  }

  // The colour where a world point shows (pictures count rows from the top).
  glm::vec3 At(glm::vec3 world) const {
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return glm::vec3(picture.Pixel(static_cast<int>(s.x), picture.Height() - 1 - static_cast<int>(s.y)));
  }

  // The floor's colours along a line across the shadow's far edge, from the lit floor up to the
  // box's foot (the line runs near the box's front, where the camera sees past the box).
  std::vector<glm::vec3> AcrossTheEdge() const {
    std::vector<glm::vec3> colours;
    for (float x = -1.8f; x <= -0.52f; x += 0.005f) colours.push_back(At({x, 0, -0.4f}));
    return colours;
  }

  TestEngine engine;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  Picture picture{540, 960};
};

// The box's shadow on the floor spans x from -1.34 (the top edge's) to -0.5 (the foot).
TEST_F(ShadowPicture, TheEdgeIsSharpAndTheShadowReachesTheBoxsFoot) {
  const float lit = Luminance(At({-1.8f, 0, -0.4f}));
  const float shadowed = Luminance(At({-0.9f, 0, -0.4f}));
  ASSERT_GT(lit - shadowed, 0.1f) << "no shadow where the box's should be";
  int between = 0;
  for (const glm::vec3& c : AcrossTheEdge()) {
    const float l = Luminance(c);
    if (l > shadowed + 0.1f * (lit - shadowed) && l < lit - 0.1f * (lit - shadowed)) ++between;
  }
  // A soft edge of a few centimetres (5 mm a sample), not a blur of a map spread over the backdrop.
  EXPECT_LE(between * 0.005f, 0.06f) << between << " samples of the soft edge";
  EXPECT_NEAR(Luminance(At({-0.52f, 0, -0.4f})), shadowed, 0.1f * (lit - shadowed))
      << "the shadow comes loose from the box's foot";
}

TEST_F(ShadowPicture, LitAndShadowedSurfacesAreEvenWithoutSpecklesOrStripes) {
  struct Patch {
    const char* what;
    glm::vec3 from, to;
  };
  for (const Patch& patch : {Patch{"the lit floor", {0.8f, 0, -1.0f}, {1.8f, 0, 0.5f}},
                             Patch{"the floor in the box's shadow", {-1.2f, 0, -0.45f}, {-0.7f, 0, -0.1f}},
                             Patch{"the box's lit top", {-0.4f, 1.0f, -0.4f}, {0.4f, 1.0f, 0.4f}}}) {
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i <= 12; ++i) {
      for (int j = 0; j <= 12; ++j) {
        const glm::vec3 t{i / 12.0f, 0.5f, j / 12.0f};
        const float l = Luminance(At(patch.from + (patch.to - patch.from) * t));
        low = std::min(low, l);
        high = std::max(high, l);
      }
    }
    EXPECT_LT(high - low, 0.015f) << patch.what << " ranges from " << low << " to " << high;
  }
}

TEST_F(ShadowPicture, TheSoftEdgeGoesStraightFromLitToShadowedWithoutAColouredHalo) {
  const glm::vec3 lit = At({-1.8f, 0, -0.4f});
  const glm::vec3 shadowed = At({-0.9f, 0, -0.4f});
  float worst = 0.0f;
  for (const glm::vec3& c : AcrossTheEdge()) worst = std::max(worst, OffTheLine(c, lit, shadowed));
  EXPECT_LT(worst, 0.02f) << "a colour of the edge strays from the lit and shadowed floor's";
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
}  // namespace engine
