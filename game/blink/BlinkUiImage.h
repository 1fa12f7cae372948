// BlinkUiImage: the seam between BlinkFxUi and the UI images it colours.
//
// The game has no UI canvas yet. A UI image that can blink is a component deriving from this
// class on the image's object: it reports and takes the image's colour. When the canvas arrives,
// an adapter deriving from it forwards to the canvas image on the same object.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

class BlinkUiImage : public engine::Component {
  M3D_TYPE(BlinkUiImage, engine::Component)

 public:
  /// The image's colour (RGBA, 0..1).
  virtual glm::vec4 Color() const = 0;
  /// Gives the image a colour.
  virtual void SetColor(glm::vec4 color) = 0;
};
