// A canvas scene for the UI tests: a test engine with the UI types registered and helpers that
// add canvases and rectangles in code.
#pragma once

#include "engine/core/Screen.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTypes.h"

namespace engine::testing {

class UiScene {
 public:
  explicit UiScene(glm::ivec2 screen = {540, 960}) {
    RegisterRenderTypes();
    RegisterUiTypes();
    Screen::SetSize(screen.x, screen.y);
  }
  ~UiScene() { Screen::SetSize(540, 960); }

  /// An overlay canvas that keeps one canvas unit per pixel.
  Canvas* PixelCanvas() {
    Canvas* canvas = engine.Create("Canvas")->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    return canvas;
  }

  /// A rectangle under `parent`, anchored and pivoted at one point.
  UiRect* Rect(SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
               std::string name = "Rect") {
    UiRect* rect = engine.Create(std::move(name), parent)->AddComponent<UiRect>();
    rect->SetAnchor(anchor);
    rect->anchoredPosition = position;
    rect->size = size;
    return rect;
  }

  TestEngine engine;
};

}  // namespace engine::testing
