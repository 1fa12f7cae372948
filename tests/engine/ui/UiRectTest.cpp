/*
 * Lays out rectangles and canvases in code and compares the results with numbers worked out by
 * hand. Each test builds its own UiScene, which sets the shared screen size before the canvases
 * exist and puts 540 x 960 back at its end, so tests must not keep a canvas beyond their scene.
 * Rectangles are measured from the bottom-left corner with y upwards, in canvas units; pixels are
 * those units times the canvas scale. Rectangles and scale are read straight after the fields are
 * set, while checks on transforms first step the engine, because the step is what brings layout
 * and transforms together.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UiRunner.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

void ExpectRect(const UiRectangle& r, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

// A portrait canvas made for 1080 x 1920 that follows the screen's width.
struct LayoutCase {
  const char* name;
  // On an axis where both anchors are equal, `size` is the size itself; where they differ, it is
  // added to the span between them. For the bottom bar the span is 1080, so the width is 1080 - 80
  // = 1000. `position` moves the pivot from the matching point of the span: the bar's pivot stays
  // at x = 540, and its left edge is 540 - 0.5 * 1000 = 40.
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  // Both pairs are in canvas units, not pixels. The small screen's canvas is 960 / 0.5 = 1920
  // units high and the large one's 2340, while both are 1080 wide. So x never differs between the
  // pairs, and y moves with the anchor: the centred case starts at 1920 / 2 - 50 = 910 on one and
  // 2340 / 2 - 50 = 1120 on the other.
  glm::vec2 expectedMin540, expectedSize540;    // on a 540 x 960 screen (scale 0.5)
  glm::vec2 expectedMin1080, expectedSize1080;  // on a 1080 x 2340 screen (scale 1)
};

const LayoutCase kLayoutCases[] = {
    {"centred fixed size",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {440, 910},
     {200, 100},
     {440, 1120},
     {200, 100}},
    {"top-left corner with the pivot at its own top-left",
     {0, 1},
     {0, 1},
     {0, 1},
     {20, -30},
     {300, 80},
     {20, 1810},
     {300, 80},
     {20, 2230},
     {300, 80}},
    {"stretched over the whole canvas",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {0, 0},
     {1080, 1920},
     {0, 0},
     {1080, 2340}},
    {"bottom bar stretched across with insets",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 40},
     {-80, 120},
     {40, 40},
     {1000, 120},
     {40, 40},
     {1000, 120}},
    {"right half, pivot on the left edge",
     {0.5f, 0},
     {1, 1},
     {0, 0.5f},
     {10, 0},
     {-10, 0},
     {550, 0},
     {530, 1920},
     {550, 0},
     {530, 2340}},
};

TEST(UiRectLayout, AnchorsPivotAndSizeGiveTheRectanglesOnTwoScreens) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 2340)}) {
      testing::UiScene scene(screen);
      Canvas* canvas = scene.engine.Create("Canvas")->AddComponent<Canvas>();
      // A match of 0 takes the scale from the width alone; the expected numbers hold only for that
      // setting, since the tall screen's height ratio is 2340 / 1920 and not 1.
      canvas->match = 0.0f;
      UiRect* rect = scene.engine.Create("Rect", &canvas->Owner())->AddComponent<UiRect>();
      rect->anchorMin = c.anchorMin;
      rect->anchorMax = c.anchorMax;
      rect->pivot = c.pivot;
      rect->anchoredPosition = c.position;
      rect->size = c.size;
      const bool small = screen.x == 540;
      // No step runs between setting the fields and this call, so the rectangle has to be worked
      // out on request.
      ExpectRect(rect->CanvasRect(), small ? c.expectedMin540 : c.expectedMin1080,
                 small ? c.expectedSize540 : c.expectedSize1080);
      const float scale = small ? 0.5f : 1.0f;
      // Position and size both scale: the centred case's corner (440, 910) lies at pixel (220,
      // 455) on the small screen.
      ExpectRect(rect->ScreenRect(), (small ? c.expectedMin540 : c.expectedMin1080) * scale,
                 (small ? c.expectedSize540 : c.expectedSize1080) * scale);
    }
  }
}

TEST(UiRectLayout, ChildrenAreLaidOutInsideTheirParent) {
  testing::UiScene scene;
  Canvas* canvas = scene.PixelCanvas();
  UiRect* panel = scene.Rect(&canvas->Owner(), {0, 0}, {100, 200}, {300, 400}, "Panel");
  // A plain object between them covers the panel's rectangle.
  SceneObject* group = scene.engine.Create("Group", &panel->Owner());
  UiRect* bar = scene.engine.Create("Bar", group)->AddComponent<UiRect>();
  // The first pair insets the left and bottom edges, the second the right and top. The panel spans
  // (100, 200) to (400, 600), so the bar starts at (110, 220) and measures 300 - 10 - 30 = 260 by
  // 400 - 20 - 40 = 340.
  bar->Stretch({10, 20}, {30, 40});
  ExpectRect(bar->CanvasRect(), {110, 220}, {260, 340});
  panel->size = {500, 500};  // no stale values: the child follows at once
  ExpectRect(bar->CanvasRect(), {110, 220}, {460, 440});
}

struct ScaleCase {
  const char* name;
  glm::ivec2 screen;
  float match;
  float expectedScale;
};

// The last case tells the kind of blend apart. Its width ratio is 2 and its height ratio 0.5;
// blending their logarithms evenly gives 1, where a plain average of the ratios would give 1.25.
const ScaleCase kScaleCases[] = {
    {"reference size", {1080, 1920}, 0.5f, 1.0f},
    {"half size", {540, 960}, 0.5f, 0.5f},
    {"wider screen by width", {1440, 1920}, 0.0f, 1440.0f / 1080.0f},
    {"wider screen by height", {1440, 1920}, 1.0f, 1.0f},
    {"twice as wide, half as tall, blended evenly", {2160, 960}, 0.5f, 1.0f},
};

TEST(CanvasScale, ScaleWithScreenSizeBlendsWidthAndHeight) {
  for (const ScaleCase& c : kScaleCases) {
    SCOPED_TRACE(c.name);
    testing::UiScene scene(c.screen);
    Canvas* canvas = scene.engine.Create("Canvas")->AddComponent<Canvas>();
    canvas->match = c.match;
    EXPECT_NEAR(canvas->Scale(), c.expectedScale, 1e-4f);
    // The canvas size is the screen divided by the scale, so a wider screen matched by height
    // gains units: 1440 / 1 = 1440 across instead of 1080.
    EXPECT_NEAR(canvas->Size().x, c.screen.x / c.expectedScale, 1e-2f);
  }
}

TEST(UiRectTransform, LayoutKeepsTheTransformAtThePivotAndTakesMovesIntoThePosition) {
  testing::UiScene scene;
  Canvas* canvas = scene.PixelCanvas();
  UiRect* panel = scene.Rect(&canvas->Owner(), {0, 0}, {100, 100}, {200, 200}, "Panel");
  // Anchored and pivoted at the panel's top-right corner, so the icon's pivot sits at 100 + 200 =
  // 300 on both axes while its rectangle extends down and left from there.
  UiRect* icon = scene.Rect(&panel->Owner(), {1, 1}, {0, 0}, {20, 20}, "Icon");
  scene.engine.Step(1);
  // The canvas's centre is at (270, 480) pixels; the panel's pivot at (100, 100).
  EXPECT_NEAR(panel->GetTransform().Position().x, 100.0f, 1e-3f);
  EXPECT_NEAR(panel->GetTransform().Position().y, 100.0f, 1e-3f);
  EXPECT_NEAR(icon->GetTransform().Position().x, 300.0f, 1e-3f);
  EXPECT_NEAR(icon->GetTransform().Position().y, 300.0f, 1e-3f);

  // The transform is changed but `anchoredPosition` is not. The next step must take the move over
  // into the field rather than put the transform back to the old layout.
  panel->GetTransform().SetPosition({150, 120, 0});  // as a move tween would
  scene.engine.Step(1);
  EXPECT_NEAR(panel->anchoredPosition.x, 150.0f, 1e-3f);
  EXPECT_NEAR(panel->anchoredPosition.y, 120.0f, 1e-3f);
  // The child follows the moved panel: the panel's top-right corner is now (350, 320), and the
  // icon's 20 units are taken off both axes.
  ExpectRect(icon->CanvasRect(), {330, 300}, {20, 20});
}

TEST(CanvasPlane, ScreenPointsMapOntoTheCameraPlane) {
  testing::UiScene scene;
  SceneObject* eye = scene.engine.Create("Camera");
  eye->GetTransform().SetPosition({1, 2, 3});
  Camera* camera = eye->AddComponent<Camera>();
  Canvas* canvas = scene.engine.Create("Canvas")->AddComponent<Canvas>();
  canvas->mode = CanvasMode::CameraSpace;
  canvas->worldCamera = camera;
  canvas->planeDistance = 5.0f;
  scene.engine.Step(1);

  // The middle of the 540 x 960 screen lies on the camera's axis, so x and y are the camera's own
  // and z is 3 + 5 = 8.
  const glm::vec3 centre = canvas->ScreenToCanvasPlane({270, 480});
  EXPECT_NEAR(centre.x, 1.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 2.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 8.0f, 1e-3f);
  // The canvas fills the view: the screen's corners are the canvas's corners.
  const glm::vec2 corner = canvas->ScreenToCanvasPoint({540, 960});
  EXPECT_NEAR(corner.x, canvas->Size().x, 0.05f);
  EXPECT_NEAR(corner.y, canvas->Size().y, 0.05f);
  EXPECT_NEAR(canvas->GetTransform().Position().z, 8.0f, 1e-3f);

  // No step follows this change, so a plane distance cached during the frame would still give z =
  // 8 here instead of 3 + 2 = 5.
  canvas->planeDistance = 2.0f;  // read at each call
  EXPECT_NEAR(canvas->ScreenToCanvasPlane({270, 480}).z, 5.0f, 1e-3f);
}

TEST(CanvasPlane, ACameraCanvasUnderAnOverlayCanvasKeepsItsSizeInTheWorld) {
  testing::UiScene scene({1080, 1920});
  Camera* camera = scene.engine.Create("Camera")->AddComponent<Camera>();
  Canvas* overlay = scene.engine.Create("Overlay")->AddComponent<Canvas>();
  overlay->referenceResolution = {540, 960};  // two pixels per canvas unit on this screen
  // Builds the same camera canvas under different parents, so the parent is the one thing that can
  // make the two results differ.
  auto planeUnder = [&](SceneObject* parent, const char* name) {
    Canvas* plane = scene.engine.Create(name, parent)->AddComponent<Canvas>();
    plane->mode = CanvasMode::CameraSpace;
    plane->worldCamera = camera;
    plane->planeDistance = 5.0f;
    return plane;
  };
  Canvas* alone = planeUnder(nullptr, "Alone");
  Canvas* nested = planeUnder(&overlay->Owner(), "Nested");
  scene.engine.Step(1);

  // Guards the comparison below: if the overlay's transform had a scale near 1, a nested canvas
  // that wrongly inherited it would pass unnoticed.
  ASSERT_GT(overlay->GetTransform().LossyScale().x, 1.5f);  // the overlay really scales
  const glm::vec3 expected = alone->GetTransform().LossyScale();
  const glm::vec3 actual = nested->GetTransform().LossyScale();
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], 1e-5f) << axis;
  EXPECT_NEAR(glm::distance(nested->GetTransform().Position(), alone->GetTransform().Position()),
              0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
