/*
 * Makes a float tween over an image's fill amount; its callbacks hold a Ref, so once the image is
 * gone reading gives 0 and writing does nothing.
 */
#include "engine/ui/FillTween.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace engine::Tweens {

Tween FillAmount(Image& image, float to, float seconds) {
  const Ref<Image> target(&image);
  return Float(
      &image, [target] { return target ? target->FillAmount() : 0.0f; },
      [target](float v) {
        if (Image* i = target.Get()) i->SetFillAmount(v);
      },
      std::clamp(to, 0.0f, 1.0f), seconds);
}

}  // namespace engine::Tweens
