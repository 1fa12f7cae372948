/*
 * Draws a small panel with a real OpenGL context and checks the pixels that come out. The fixture
 * attaches the renderer to an off-screen window and points a camera at a render texture;
 * BuildPanel() fills a canvas, Shoot() runs one frame and reads the texture back, and At() looks
 * up single pixels by screen position. The same panel is drawn on an overlay canvas and on a
 * camera canvas, and the last test compiles the UI shader by itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Text.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/engine/render/ShaderCompileCheck.h"

namespace engine {
namespace {

// Compares red, green and blue only; alpha is dropped by the cast to vec3. The default tolerance
// of 0.03 is a little over 7 steps of an 8-bit channel.
bool Near(glm::vec4 a, glm::vec4 b, float tolerance = 0.03f) {
  return glm::all(glm::lessThanEqual(glm::abs(glm::vec3(a) - glm::vec3(b)), glm::vec3(tolerance)));
}

// Each part of the picture has a colour further from the others than the tolerances used, so a
// probe tells which part it hit.
const glm::vec4 kClear{0.5f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kPanel{0.1f, 0.2f, 0.8f, 1.0f};
const glm::vec4 kTrack{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kFill{0.1f, 0.9f, 0.2f, 1.0f};
const glm::vec4 kLetters{1.0f, 1.0f, 1.0f, 1.0f};

// A blue panel with a half-filled green bar on a grey track and a white word, on a pixel canvas
// drawn over a camera's red clear colour into a 540 x 960 render texture.
class CanvasPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testing::OpenOffscreenGl();
    // Skipping leaves renderer null, and gtest still calls TearDown(), which is why that checks
    // the pointer.
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
    renderer = &scene.engine.GetWorld().Service<Renderer>();
    renderer->AttachContext(window->Api());
    camera = scene.engine.Create("Camera")->AddComponent<Camera>();
    camera->clearColor = kClear;
    camera->targetTexture = std::make_shared<RenderTexture>(540, 960, 24);
  }
  void TearDown() override {
    // The renderer has to let go while the window and its context still exist. They are destroyed
    // after this, when the fixture's members go.
    if (renderer) renderer->DetachContext();
  }

  Image* Box(SceneObject* parent, glm::vec2 min, glm::vec2 size, glm::vec4 color, const char* name) {
    UiRect* rect = scene.Rect(parent, {0, 0}, min, size, name);
    rect->pivot = {0, 0};
    Image* image = rect->Owner().AddComponent<Image>();
    image->color = color;
    return image;
  }

  // Builds the same panel on whichever canvas it is given, so both tests can probe the same screen
  // points. The panel itself covers x 40..500 and y 500..800.
  void BuildPanel(SceneObject* canvas) {
    Image* panel = Box(canvas, {40, 500}, {460, 300}, kPanel, "Panel");
    // Children of the panel are placed inside it: the track spans x 70..470, y 540..600.
    Box(&panel->Owner(), {30, 40}, {400, 60}, kTrack, "Track");
    // Fill has the same rectangle as Track and is added after it, so it covers the track wherever
    // it is drawn.
    Image* fill = Box(&panel->Owner(), {30, 40}, {400, 60}, kFill, "Fill");
    fill->fillMethod = FillMethod::Horizontal;
    // Half of 400 is 200, so the green ends at x 70 + 200 = 270.
    fill->SetFillAmount(0.5f);
    // In screen terms the label spans x 70..470 and y 650..750.
    UiRect* label = scene.Rect(&panel->Owner(), {0, 0}, {30, 150}, {400, 100}, "Label");
    label->pivot = {0, 0};
    Text* text = label->Owner().AddComponent<Text>();
    text->font = scene.engine.GetAssets().Load<Font>("fonts/DejaVuSans-Bold.json");
    text->text = "MERGE";
    text->fontSize = 60.0f;
    text->alignment = TextAlignment::MiddleCenter;
    text->color = kLetters;
    word = text;
  }

  // Runs one frame, then makes the camera's texture the active one so that ReadPixels() reads from
  // it, and sets it back to none afterwards. The picture is also written to the test output
  // folder, where a failure can be looked at.
  Picture Shoot(const char* file) {
    scene.engine.Step(1);
    RenderTexture::SetActive(camera->targetTexture);
    Picture picture(540, 960);
    EXPECT_TRUE(picture.ReadPixels(0, 0, 540, 960));
    RenderTexture::SetActive(nullptr);
    picture.WritePng(std::filesystem::path(M3D_TEST_OUTPUT) / file);
    return picture;
  }

  // The picture's pixel at a screen point (pictures count rows from the top).
  static glm::vec4 At(const Picture& p, int x, int y) { return p.Pixel(x, p.Height() - 1 - y); }

  testing::UiScene scene;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  Text* word = nullptr;
};

TEST_F(CanvasPicture, AnOverlayPanelShowsItsColoursFillAndGlyphsWhereTheLayoutSays) {
  BuildPanel(&scene.PixelCanvas()->Owner());
  const Picture picture = Shoot("canvas_overlay.png");
  EXPECT_TRUE(scene.engine.Errors().empty());

  // The probes at x 265 and 275 stand five pixels to either side of the fill's end at 270. The one
  // at x 485 lies between the track's end at 470 and the panel's at 500.
  const struct {
    const char* name;
    glm::ivec2 at;
    glm::vec4 expected;
  } probes[] = {
      {"outside the panel", {20, 300}, kClear},
      {"panel, below the bar", {60, 520}, kPanel},
      {"bar, filled half", {100, 570}, kFill},
      {"bar, just before the fill's end", {265, 570}, kFill},
      {"bar, just past the fill's end", {275, 570}, kTrack},
      {"bar, unfilled half", {450, 570}, kTrack},
      {"panel, right of the bar", {485, 570}, kPanel},
      {"panel, above the word", {270, 780}, kPanel},
  };
  for (const auto& probe : probes) {
    SCOPED_TRACE(probe.name);
    EXPECT_TRUE(Near(At(picture, probe.at.x, probe.at.y), probe.expected))
        << "got " << At(picture, probe.at.x, probe.at.y).r << ", " << At(picture, probe.at.x, probe.at.y).g
        << ", " << At(picture, probe.at.x, probe.at.y).b;
  }

  // The word's glyph pixels lie in its measured box, centred in the label, and nowhere else.
  const glm::vec2 size = word->Measure();
  // The label's lower left corner (70, 650) plus half its size gives (270, 700).
  const glm::vec2 centre{70 + 200, 650 + 50};
  int inside = 0, outside = 0;
  for (int y = 500; y < 800; ++y) {
    for (int x = 40; x < 500; ++x) {
      // Edge pixels blended with the panel are too far from white to count, so this finds the
      // solid parts of the letters.
      if (!Near(At(picture, x, y), kLetters, 0.1f)) continue;
      // One pixel of slack on each side allows for rounding when glyphs are placed on whole
      // pixels.
      const bool inBox =
          std::abs(x - centre.x) <= size.x * 0.5f + 1 && std::abs(y - centre.y) <= size.y * 0.5f + 1;
      (inBox ? inside : outside)++;
    }
  }
  // Without a lower bound, a word that was not drawn at all would pass the check for stray pixels.
  EXPECT_GT(inside, 1500);
  EXPECT_EQ(outside, 0);
  // Between the letters the panel shows through: the word is glyphs, not a white box.
  EXPECT_LT(inside, static_cast<int>(size.x * size.y * 0.6f));
}

TEST_F(CanvasPicture, ACameraCanvasDrawsInItsCameraOnly) {
  Canvas* canvas = scene.engine.Create("Canvas")->AddComponent<Canvas>();
  canvas->mode = CanvasMode::CameraSpace;
  canvas->worldCamera = camera;
  canvas->planeDistance = 2.0f;
  // One canvas unit stays one pixel, so the points probed in the overlay test hold here as well.
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  BuildPanel(&canvas->Owner());
  // A second camera drawing into another texture does not show the canvas.
  Camera* other = scene.engine.Create("Other")->AddComponent<Camera>();
  other->clearColor = kClear;
  other->targetTexture = std::make_shared<RenderTexture>(540, 960, 24);

  const Picture picture = Shoot("canvas_camera.png");
  EXPECT_TRUE(Near(At(picture, 100, 570), kFill, 0.05f));
  EXPECT_TRUE(Near(At(picture, 450, 570), kTrack, 0.05f));
  EXPECT_TRUE(Near(At(picture, 60, 520), kPanel, 0.05f));

  // The single frame run in Shoot() drew this camera too, so its texture can be read without
  // another step.
  RenderTexture::SetActive(other->targetTexture);
  Picture elsewhere(540, 960);
  EXPECT_TRUE(elsewhere.ReadPixels(0, 0, 540, 960));
  RenderTexture::SetActive(nullptr);
  // The point that is green in the first camera's picture shows only the clear colour here.
  EXPECT_TRUE(Near(At(elsewhere, 100, 570), kClear));
}

TEST(CanvasShader, CompilesAsGlsl330CoreAndAsGlslEs300) {
  // This test has no scene fixture, so the render types are registered by hand before the shader
  // is used.
  RegisterRenderTypes();
  testing::ExpectShadersCompileOnDesktopAndPhone({"ui/shaders/ui.json"});
}

}  // namespace
}  // namespace engine
