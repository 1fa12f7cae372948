// The fill tween of a UI image (the tween library's float tween, applied to the canvas): moves an image's fill amount (0..1) to a goal over a time.
//
// Built on the generic float tween (Tweens::Float), so it follows every rule of Tween.h: it plays
// at once with the default ease, reads the start value when it starts, and ends quietly when the
// image is destroyed. Goals outside 0..1 are clamped. Main thread only.
#pragma once

#include "engine/tween/Tween.h"

namespace engine {

class Image;

namespace Tweens {

/// Moves the image's fill amount from where it is to `to` (0..1) in `seconds`.
Tween FillAmount(Image& image, float to, float seconds);

}  // namespace Tweens
}  // namespace engine
