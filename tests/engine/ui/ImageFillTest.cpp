/*
 * Checks the triangles an image produces, without drawing them. Images are handed a rectangle and
 * a mesh builder directly, and the tests measure the area, the extent, the colours or the number
 * of quads that come out for each way of filling. The last tests run the fill amount as a tween
 * inside an engine, where frames move it on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/FillTween.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

// The area the geometry covers (triangles never overlap in an image's geometry).
float Area(const UiMeshBuilder& b) {
  float area = 0.0f;
  const auto& v = b.Vertices();
  const auto& idx = b.Indices();
  // Takes the indices three at a time; an empty mesh gives 0.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const glm::vec2 a = v[idx[i]].position, p = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    // Half the absolute cross product of two edges, so the winding does not matter. For (0, 0),
    // (10, 0), (0, 10) it is |10 x 10 - 0 x 0| / 2 = 50.
    area += std::abs((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) * 0.5f;
  }
  return area;
}

struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  float expectedShare;  // of the rectangle's area
};

// The radial amounts are chosen so that the share of the area equals the share of the turn. In the
// 100 x 100 square an eighth of a turn ends at the upper right corner and covers a triangle of 50
// x 50 / 2 = 1250, an eighth of 10,000. At an angle between such points the two would differ.
const FillCase kFillCases[] = {
    {"no fill draws all", FillMethod::None, 0.3f, 1.0f},
    {"horizontal half", FillMethod::Horizontal, 0.5f, 0.5f},
    {"vertical quarter", FillMethod::Vertical, 0.25f, 0.25f},
    {"radial eighth (square: up to the corner)", FillMethod::Radial, 0.125f, 0.125f},
    {"radial three eighths (to the lower corner)", FillMethod::Radial, 0.375f, 0.375f},
    {"radial three quarters", FillMethod::Radial, 0.75f, 0.75f},
    {"empty", FillMethod::Horizontal, 0.0f, 0.0f},
    {"above one is clamped", FillMethod::Vertical, 1.5f, 1.0f},
    {"below zero is clamped", FillMethod::Radial, -0.5f, 0.0f},
};

TEST(ImageFill, TheFilledShareOfTheRectangleFollowsTheFillAmount) {
  const UiRectangle rect{{-50, -50}, {100, 100}};
  for (const FillCase& c : kFillCases) {
    SCOPED_TRACE(c.name);
    Image image;
    image.fillMethod = c.method;
    // Written to the field directly and not through SetFillAmount(), so amounts such as 1.5 and
    // -0.5 reach BuildGeometry() and have to be clamped there.
    image.fillAmount = c.amount;
    UiMeshBuilder b;
    image.BuildGeometry(b, rect, 1.0f, glm::vec4(1.0f));
    EXPECT_NEAR(Area(b) / 10000.0f, c.expectedShare, 1e-3f);
  }
}

TEST(ImageFill, StraightFillsStartAtTheLeftAndAtTheBottom) {
  const UiRectangle rect{{0, 0}, {200, 100}};
  Image image;
  image.fillMethod = FillMethod::Horizontal;
  image.SetFillAmount(0.25f);
  UiMeshBuilder b;
  image.BuildGeometry(b, rect, 1.0f, glm::vec4(1.0f));
  float maxX = 0.0f;
  for (const auto& v : b.Vertices()) maxX = std::max(maxX, v.position.x);
  // A quarter of the 200 units of width; the vertical fill below gives a quarter of 100, which is
  // 25.
  EXPECT_FLOAT_EQ(maxX, 50.0f);

  image.fillMethod = FillMethod::Vertical;
  // Without this the horizontal quads would stay in the mesh, and their full height of 100 would
  // be the highest y.
  b.Clear();
  image.BuildGeometry(b, rect, 1.0f, glm::vec4(1.0f));
  float maxY = 0.0f;
  for (const auto& v : b.Vertices()) maxY = std::max(maxY, v.position.y);
  EXPECT_FLOAT_EQ(maxY, 25.0f);
}

TEST(ImageFill, RadialFillRunsClockwiseFromTheTop) {
  // A quarter turn covers the upper right quarter and nothing on the left.
  Image image;
  image.fillMethod = FillMethod::Radial;
  image.SetFillAmount(0.25f);
  UiMeshBuilder b;
  image.BuildGeometry(b, {{-10, -10}, {20, 20}}, 1.0f, glm::vec4(1.0f));
  // The centre line is x 0, with a little room for rounding in the cut edge.
  for (const auto& v : b.Vertices()) EXPECT_GE(v.position.x, -1e-4f);
  // A quarter of the 20 x 20 square.
  EXPECT_NEAR(Area(b), 100.0f, 1e-3f);
}

TEST(ImageFill, SpriteTexelsAreTintedAndSampledOncePerScreenPixelAtMost) {
  // A 64 x 64 sprite, left half red, right half blue, drawn into 8 x 8 pixels.
  auto sprite = std::make_shared<Sprite>();
  Picture picture(64, 64, PictureFormat::RGBA32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      picture.SetPixel(x, y, x < 32 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
  sprite->SetPicture(picture);
  Image image;
  image.sprite = sprite;
  image.color = {1, 1, 1, 0.5f};
  UiMeshBuilder b;
  image.BuildGeometry(b, {{0, 0}, {8, 8}}, 1.0f, glm::vec4(1.0f));
  // Neighbouring pixels of one colour in a row are joined into one quad, so each row has a red and
  // a blue one.
  EXPECT_EQ(b.QuadCount(), 16u);  // 8 rows of two runs
  EXPECT_NEAR(Area(b), 64.0f, 1e-3f);
  // The texel is multiplied by the image's colour, so opaque red becomes red at half alpha.
  EXPECT_EQ(b.Vertices().front().color, glm::vec4(1, 0, 0, 0.5f));

  image.fillMethod = FillMethod::Horizontal;
  image.SetFillAmount(0.5f);
  b.Clear();
  image.BuildGeometry(b, {{0, 0}, {8, 8}}, 1.0f, glm::vec4(1.0f));
  // The left half of the sprite is red, so a fill that stops in the middle must not reach a blue
  // texel.
  for (const auto& v : b.Vertices()) EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 0.5f));
}

TEST(FillAmountTween, MovesTheFillAmountToTheGoalOnTheGameClock) {
  testing::UiScene scene;
  Image* image = scene.engine.Create("Bar")->AddComponent<Image>();
  image->fillMethod = FillMethod::Horizontal;
  image->SetFillAmount(0.2f);
  Tween tween = Tweens::FillAmount(*image, 0.8f, 0.5f).SetEase(Ease::Linear);
  scene.engine.StepSeconds(0.25);
  // A linear tween is near 0.5 halfway through. The bounds are wide because time moves in whole
  // frames.
  EXPECT_GT(image->FillAmount(), 0.3f);
  EXPECT_LT(image->FillAmount(), 0.7f);
  // Runs past the end of the tween, so the goal must be met exactly and not overshot.
  scene.engine.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.8f);
  EXPECT_FALSE(tween.IsActive());

  Tweens::FillAmount(*image, 3.0f, 0.1f);  // goals past 1 stop at 1
  scene.engine.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
}

TEST(FillAmountTween, EndsQuietlyWhenTheImageIsDestroyed) {
  testing::UiScene scene;
  Image* image = scene.engine.Create("Bar")->AddComponent<Image>();
  Tween tween = Tweens::FillAmount(*image, 0.0f, 1.0f);
  // Lets the tween get under way, so that the image is destroyed while it is being changed.
  scene.engine.Step(2);
  image->Owner().Destroy();
  scene.engine.Step(3);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(scene.engine.Errors().empty());
}

}  // namespace
}  // namespace engine
