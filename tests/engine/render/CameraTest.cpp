/*
 * Checks how a camera converts between screen pixels, world points and rays, what its projection
 * does with depth, and how enabled cameras are ordered and the main one is picked. The fixture
 * places its camera off the origin with both pitch and yaw, so a mistake in the position or the
 * rotation shows up in the numbers. The camera takes its aspect from the global screen size, which
 * is therefore set before each fixture test and restored after it. Pixels count from the bottom
 * left, and a screen point's z is the distance ahead of the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraMaths : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    Screen::SetSize(540, 960);
    object = engine.Create("Camera");
    object->GetTransform().SetPosition({1, 2, -3});
    object->GetTransform().SetRotation(Math::FromEuler({20, 35, 0}));
    camera = object->AddComponent<Camera>();
  }
  void TearDown() override { Screen::SetSize(540, 960); }

  TestEngine engine;
  SceneObject* object = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraMaths, RayThroughTheScreenCentreRunsAlongTheForwardAxis) {
  const Ray ray = camera->ScreenPointToRay({270, 480});
  const glm::vec3 forward = object->GetTransform().Forward();
  ExpectNear(ray.direction, forward);
  // Rays start on the near plane, not at the camera: at the screen centre that is nearClip along
  // the forward axis.
  ExpectNear(ray.origin, glm::vec3(1, 2, -3) + forward * camera->nearClip);
}

TEST_F(CameraMaths, RaysThroughTheCornersSpanTheFieldOfView) {
  // The identity rotation (glm takes w first) looks along +z, so the signs of direction.y and
  // direction.x below mean up and right directly.
  camera->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  const Ray top = camera->ScreenPointToRay({270, 960});
  const Ray bottom = camera->ScreenPointToRay({270, 0});
  // The dot product is the cosine of the angle because the directions have unit length. The two
  // rays pass through the middle of the top and bottom edges, so the angle between them is the
  // vertical field of view.
  const float degrees = glm::degrees(std::acos(glm::dot(top.direction, bottom.direction)));
  EXPECT_NEAR(degrees, 60.0f, 0.01f);
  EXPECT_GT(top.direction.y, 0.0f);                                   // screen y is up
  EXPECT_GT(camera->ScreenPointToRay({540, 480}).direction.x, 0.0f);  // screen x is right
}

TEST_F(CameraMaths, WorldToScreenPointInvertsScreenToWorldPoint) {
  const struct {
    const char* name;
    glm::vec3 screen;
  } cases[] = {
      {"centre", {270, 480, 5}},
      {"bottomLeft", {0, 0, 1}},
      {"topRight", {540, 960, 50}},
      {"nearPlane", {100, 700, 0.3f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 world = camera->ScreenToWorldPoint(c.screen);
    // The tolerance grows with distance, as rounding errors do: 0.1 at z = 50 and 0.01 at z = 5,
    // but never below 0.002.
    ExpectNear(camera->WorldToScreenPoint(world), c.screen, 2e-3f * std::max(1.0f, c.screen.z));
  }
}

TEST_F(CameraMaths, ScreenToWorldPointMeasuresDistanceAlongForward) {
  const glm::vec3 p = camera->ScreenToWorldPoint({10, 900, 7});
  // Projecting on the forward axis drops the sideways part. Pixel (10, 900) is far from the
  // centre, so the straight distance to p is more than 7.
  EXPECT_NEAR(glm::dot(p - glm::vec3(1, 2, -3), object->GetTransform().Forward()), 7.0f, 1e-4f);
}

TEST_F(CameraMaths, AspectFollowsTheScreenUnlessATargetTextureIsSet) {
  EXPECT_NEAR(camera->Aspect(), 540.0f / 960.0f, 1e-6f);
  // The camera is not told of the change: Aspect() must read the current screen size, 800 / 400 =
  // 2.
  Screen::SetSize(800, 400);
  EXPECT_NEAR(camera->Aspect(), 2.0f, 1e-6f);
  EXPECT_NEAR(camera->WorldToScreenPoint(camera->ScreenToWorldPoint({800, 400, 3})).x, 800.0f, 1e-2f);
  camera->targetTexture = std::make_shared<RenderTexture>(100, 300);
  EXPECT_NEAR(camera->Aspect(), 1.0f / 3.0f, 1e-6f);
  EXPECT_EQ(camera->PixelSize(), glm::ivec2(100, 300));
}

TEST_F(CameraMaths, ProjectionPutsNearAndFarOnTheClipRange) {
  camera->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  const glm::mat4 vp = camera->ProjectionMatrix() * camera->ViewMatrix();
  auto depth = [&](float ahead) {
    const glm::vec4 clip = vp * glm::vec4(glm::vec3(1, 2, -3) + glm::vec3(0, 0, ahead), 1);
    // Dividing by w turns clip space into OpenGL's normalised depth, which runs from -1 at the
    // near plane to 1 at the far plane.
    return clip.z / clip.w;
  };
  EXPECT_NEAR(depth(camera->nearClip), -1.0f, 1e-4f);
  EXPECT_NEAR(depth(camera->farClip), 1.0f, 1e-3f);
  EXPECT_LT(depth(camera->nearClip), depth(10.0f));  // ahead is +z: depth grows with distance
}

// Uses no fixture, because the fixture's own camera would appear in the list of enabled cameras.
TEST(CameraLookup, CamerasComeInDepthOrderAndMainIsTheLatestEnabledMainCamera) {
  RegisterRenderTypes();
  TestEngine engine;
  auto add = [&](const char* name, float depth, bool main) {
    Camera* c = engine.Create(name)->AddComponent<Camera>();
    c->depth = depth;
    c->main = main;
    return c;
  };
  Camera* ui = add("Ui", 10, false);
  Camera* first = add("First", 0, true);
  Camera* back = add("Back", -1, false);
  Camera* second = add("Second", 0, true);
  // Sorted by depth -1, 0, 0, 10; the two cameras at depth 0 keep the order in which they were
  // created.
  EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{back, first, second, ui}));
  EXPECT_EQ(Camera::Main(), second);
  // A camera drops out through its inactive object here and through its own enabled flag below;
  // both must count.
  second->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  // Back and Ui are still enabled, but neither is marked main, and no other camera is taken in
  // their place.
  EXPECT_EQ(Camera::Main(), nullptr);
  second->Owner().SetActive(true);
  EXPECT_EQ(Camera::Main(), second);
  // Back, Second and Ui: First is still disabled.
  EXPECT_EQ(Camera::AllEnabled().size(), 3u);
}

}  // namespace
}  // namespace engine
