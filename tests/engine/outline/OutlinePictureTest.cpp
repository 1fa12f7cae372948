/*
 * Renders a small scene through a real GL context and judges the outline by the pixels it changes.
 * The fixture builds the scene, and a picture is one engine step followed by a read-back of the
 * camera's target. Two tests first take a mask of the shape alone and a picture without the
 * outline, then compare these pixel by pixel with an outlined picture, so the camera and the shape
 * must stay put between those shots. Without a GL context the fixture's tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/outline/Outline.h"
#include "engine/outline/OutlineRunner.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestEngine.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/engine/render/ShaderCompileCheck.h"

namespace engine {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kRingWidth = 6.0f;
// Far from the colours of the box, floor and wall, so ring pixels can be recognised by colour
// alone.
const glm::vec4 kRingColor{1, 0, 1, 1};

// Alpha is left out of the comparison. The tolerance holds per channel: 1.5 / 255 lets a value be
// one 8-bit step off, but not two.
bool Near(glm::vec4 a, glm::vec4 b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Which pixels a shape covers, and how far (in pixels) every other pixel is from it.
struct Coverage {
  std::vector<bool> inside;
  std::vector<float> distance;  // to the nearest covered pixel, up to kReach
  // Pixels no covered pixel reaches keep the distance 1e9 and so count as far away. The reach must
  // therefore not fall below kRingWidth + 3, here 9, or pixels inside the ring could be taken for
  // far ones.
  static constexpr int kReach = 16;

  int Index(int x, int y) const { return y * kWidth + x; }
};

// Each covered pixel writes its distance into the square of 33 x 33 pixels around it, and the
// smallest value wins. An offset of (3, 4) gives 5, and a covered pixel gives itself 0. A mask
// with nothing covered leaves all distances at 1e9.
Coverage CoverageOf(const Picture& mask) {
  Coverage c;
  c.inside.assign(kWidth * kHeight, false);
  c.distance.assign(kWidth * kHeight, 1e9f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) c.inside[c.Index(x, y)] = mask.Pixel(x, y).r > 0.5f;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!c.inside[c.Index(x, y)]) continue;
      for (int dy = -Coverage::kReach; dy <= Coverage::kReach; ++dy)
        for (int dx = -Coverage::kReach; dx <= Coverage::kReach; ++dx) {
          const int px = x + dx, py = y + dy;
          if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
          float& d = c.distance[c.Index(px, py)];
          d = std::min(d, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
        }
    }
  return c;
}

// A grey box standing on a blue floor, seen from above and in front, with an outline around it.
class OutlinePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOutlineTypes();
    window = testing::OpenOffscreenGl();
    // The skip returns from SetUp at once, so the pointers set further down stay null. TearDown
    // still runs then, which is why it tests the renderer first.
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
    Screen::SetSize(kWidth, kHeight);
    renderer = &engine.GetWorld().Service<Renderer>();
    renderer->AttachContext(window->Api());

    Assets& assets = engine.GetAssets();
    grey = assets.Load<Material>("materials/grey.json");
    floor = engine.Create("Floor")->AddComponent<MeshRenderer>();
    floor->mesh = assets.Load<Mesh>("meshes/plane.json");
    floor->SetSharedMaterial(assets.Load<Material>("materials/blue.json"));
    SceneObject* item = engine.Create("Box");
    // Half the unit box's height, so that it rests on the floor at y = 0.
    item->GetTransform().SetPosition({0, 0.5f, 0});
    item->GetTransform().SetRotation(Math::FromEuler({0, 30, 0}));
    box = item->AddComponent<MeshRenderer>();
    box->mesh = assets.Load<Mesh>("meshes/box.json");
    box->SetSharedMaterial(grey);
    outline = item->AddComponent<Outline>();
    outline->AddRenderer(*box);
    outline->front.color = kRingColor;
    outline->front.width = kRingWidth;

    SceneObject* sun = engine.Create("Sun");
    sun->GetTransform().SetRotation(Math::FromEuler({50, -60, 0}));
    sun->AddComponent<Light>()->shadows = false;

    SceneObject* eye = engine.Create("Camera");
    eye->GetTransform().SetPosition({0, 3, -4.5f});
    eye->GetTransform().LookAt({0, 0.5f, 0});
    camera = eye->AddComponent<Camera>();
    camera->main = true;
    camera->targetTexture = std::make_shared<RenderTexture>(kWidth, kHeight, 24);
  }

  void TearDown() override {
    if (renderer) renderer->DetachContext();
  }

  // The step draws the frame. The target must be the active texture while the pixels are read, and
  // is released again afterwards. The checks are EXPECT because ASSERT can't be used in a function
  // that returns a value.
  Picture Shoot(const std::string& name) {
    engine.Step(1);
    RenderTexture::SetActive(camera->targetTexture);
    Picture picture(kWidth, kHeight);
    EXPECT_TRUE(picture.ReadPixels(0, 0, kWidth, kHeight));
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(picture.WritePng(std::filesystem::path(M3D_TEST_OUTPUT) / (name + ".png")));
    return picture;
  }

  // The box's silhouette: the box alone in unlit white on black, with no outline.
  Coverage BoxCoverage() {
    // The scene is changed for one shot and then put back. The box gets the fixture's grey again,
    // not the material it had before, so a test that gives it another one must set that after this
    // call.
    const glm::vec4 clear = camera->clearColor;
    camera->clearColor = {0, 0, 0, 1};
    floor->SetEnabled(false);
    outline->SetEnabled(false);
    box->SetSharedMaterial(engine.GetAssets().Load<Material>("materials/unlitWhite.json"));
    const Picture mask = Shoot("outline_mask");
    camera->clearColor = clear;
    floor->SetEnabled(true);
    outline->SetEnabled(true);
    box->SetSharedMaterial(grey);
    return CoverageOf(mask);
  }

  // Leaves the outline enabled, whatever its state was before.
  Picture ShootWithoutOutline(const std::string& name) {
    outline->SetEnabled(false);
    Picture picture = Shoot(name);
    outline->SetEnabled(true);
    return picture;
  }

  // Declared before the window and so destroyed after it. TearDown therefore detaches the renderer
  // while the window still exists.
  TestEngine engine;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  MeshRenderer* floor = nullptr;
  MeshRenderer* box = nullptr;
  Outline* outline = nullptr;
  std::shared_ptr<Material> grey;
};

// The ring around the silhouette, in pixels of the picture.
struct RingCount {
  // Near means within 2 pixels of the shape, far means more than kRingWidth + 3 = 9 away. The band
  // between is not counted, so the exact place of the ring's outer edge is left open.
  int inside = 0, insideChanged = 0, nearRing = 0, nearRingColored = 0, far = 0, farChanged = 0;
  // Rows count downwards, so the lowest row is the one with the greatest y; -1 means that none was
  // found.
  int lowestShapeRow = -1, lowestRingRow = -1;
};

RingCount CountRing(const Coverage& cover, const Picture& plain, const Picture& outlined) {
  RingCount n;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int i = cover.Index(x, y);
      const glm::vec4 before = plain.Pixel(x, y), after = outlined.Pixel(x, y);
      if (cover.inside[i]) {
        ++n.inside;
        n.lowestShapeRow = std::max(n.lowestShapeRow, y);
        if (!Near(before, after, 1.5f / 255.0f)) ++n.insideChanged;
      } else if (cover.distance[i] <= 2.0f) {
        ++n.nearRing;
        if (Near(after, kRingColor, 0.02f)) {
          ++n.nearRingColored;
          n.lowestRingRow = std::max(n.lowestRingRow, y);
        }
      } else if (cover.distance[i] > kRingWidth + 3.0f) {
        ++n.far;
        if (!Near(before, after, 1.5f / 255.0f)) ++n.farChanged;
      }
    }
  return n;
}

TEST_F(OutlinePicture, TheRingShowsAroundTheShapeAndTheEmptyFillLeavesItAsItIs) {
  outline->front.fill.shader = engine.GetAssets().Load<Shader>(Outline::kEmptyFillShader);
  outline->front.fill.SetColor({1, 0, 0, 1});  // the empty fill shows no colour, whatever it is
  // Hard corners, rounded ones, a smooth shape and one with a hole that the ring grows into.
  const char* shapes[] = {"box", "roundedBox", "sphere", "torus"};
  for (const char* shape : shapes) {
    SCOPED_TRACE(shape);
    // The mesh is exchanged before the mask is taken, so that mask, plain and outlined picture
    // show the same shape.
    box->mesh = engine.GetAssets().Load<Mesh>(std::string("meshes/") + shape + ".json");
    const Coverage cover = BoxCoverage();
    const Picture plain = ShootWithoutOutline("outline_none");
    const RingCount n = CountRing(cover, plain, Shoot(std::string("outline_ring_") + shape));
    // With an empty mask the check for changed pixels inside would pass without testing anything,
    // hence the minimum counts here and below.
    ASSERT_GT(n.inside, 5000) << "the shape is not in the picture";
    EXPECT_EQ(n.insideChanged, 0) << "the outline drew inside the shape";
    EXPECT_GT(n.nearRing, 500);
    // Allows 2 percent of misses along the edge: of 600 near pixels, 588 must have the ring's
    // colour.
    EXPECT_GE(n.nearRingColored, n.nearRing * 98 / 100) << n.nearRingColored << " of " << n.nearRing;
    EXPECT_EQ(n.farChanged, 0) << "the outline drew far from the shape";
    EXPECT_GT(n.far, 100000);
    // The ring goes on below the shape, where it stands on the floor.
    EXPECT_GE(n.lowestRingRow, n.lowestShapeRow + 2);
  }
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(OutlinePicture, TheColourFillTintsTheBoxByTheFillsAlpha) {
  const Coverage cover = BoxCoverage();
  const Picture plain = ShootWithoutOutline("outline_none");
  const glm::vec4 fill{0.1f, 0.9f, 0.2f, 0.5f};
  outline->front.fill.shader = engine.GetAssets().Load<Shader>(Outline::kColorFillShader);
  outline->front.fill.SetColor(fill);
  const Picture tinted = Shoot("outline_ring_color_fill");

  int inside = 0, tintedRight = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!cover.inside[cover.Index(x, y)]) continue;
      ++inside;
      const glm::vec4 before = plain.Pixel(x, y);
      // Plain alpha blending on the stored pixel values: a grey of 0.4 under this fill at alpha
      // 0.5 becomes (0.25, 0.65, 0.3).
      const glm::vec4 expected = glm::mix(before, fill, fill.a);
      if (Near(tinted.Pixel(x, y), expected, 0.02f)) ++tintedRight;
    }
  ASSERT_GT(inside, 5000);
  EXPECT_EQ(tintedRight, inside) << "pixels of the box without the fill tint";
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(OutlinePicture, ABoxInFrontHidesTheRingBehindIt) {
  SceneObject* wall = engine.Create("Wall");
  // The wall is 2.6 high and centred at 1.3, so it stands on the floor, and its back at z = -1.5
  // is still in front of the turned box.
  wall->GetTransform().SetPosition({0, 1.3f, -1.6f});  // between the camera and the whole box
  auto* front = wall->AddComponent<MeshRenderer>();
  front->mesh = Mesh::MakeShape(MeshShape::Box, {3.0f, 2.6f, 0.2f});
  front->SetSharedMaterial(engine.GetAssets().Load<Material>("materials/white.json"));
  const Picture hidden = Shoot("outline_hidden");
  int ring = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (Near(hidden.Pixel(x, y), kRingColor, 0.02f)) ++ring;
  EXPECT_EQ(ring, 0) << "ring pixels show through the wall";
}

TEST_F(OutlinePicture, TheScreenHasTheStencilTheOutlineNeeds) {
  // Without a target texture the camera draws to the screen, whose stencil buffer comes with the
  // window and not with a RenderTexture.
  camera->targetTexture = nullptr;
  engine.Step(1);
  RenderTexture::SetActive(nullptr);
  Picture screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ReadPixels(0, 0, kWidth, kHeight));
  EXPECT_TRUE(screen.WritePng(std::filesystem::path(M3D_TEST_OUTPUT) / "outline_screen.png"));
  int ring = 0, boxGrey = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const glm::vec4 p = screen.Pixel(x, y);
      if (Near(p, kRingColor, 0.02f)) ++ring;
      // Nearly equal channels mean grey, which rules out the floor and the ring; the lower limit
      // on red rules out near-black.
      if (std::abs(p.r - p.g) < 0.02f && std::abs(p.g - p.b) < 0.02f && p.r > 0.2f) ++boxGrey;
    }
  EXPECT_GT(ring, 1000);     // the ring is there...
  EXPECT_GT(boxGrey, 5000);  // ...and did not paint over the box
}

TEST(OutlineShaders, EveryShaderCompilesAsGlsl330CoreAndAsGlslEs300) {
  RegisterOutlineTypes();
  testing::ExpectShadersCompileOnDesktopAndPhone(
      {Outline::kColorFillShader, Outline::kEmptyFillShader, OutlineRunner::kShellShader});
}

}  // namespace
}  // namespace engine
