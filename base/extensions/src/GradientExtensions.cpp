/*
 * Mirrors a gradient by reversing its colour keys and alpha keys separately, as the two lists may
 * differ in length.
 */
#include "base/extensions/GradientExtensions.h"

#include <vector>

namespace Tovik::Base::GradientExtensions {

engine::Gradient Reverse(const engine::Gradient& gradient) {
  const auto colorKeys = gradient.ColorKeys();
  const auto alphaKeys = gradient.AlphaKeys();
  std::vector<engine::GradientColorKey> reversedColors(colorKeys.size());
  std::vector<engine::GradientAlphaKey> reversedAlphas(alphaKeys.size());
  for (std::size_t i = 0; i < colorKeys.size(); ++i) {
    // Filling from the far end keeps ascending times ascending: keys at 0, 0.2 and 1 come out at
    // 0, 0.8 and 1.
    reversedColors[colorKeys.size() - 1 - i] = {colorKeys[i].color, 1.0f - colorKeys[i].time};
  }
  for (std::size_t i = 0; i < alphaKeys.size(); ++i) {
    reversedAlphas[alphaKeys.size() - 1 - i] = {alphaKeys[i].alpha, 1.0f - alphaKeys[i].time};
  }
  return engine::Gradient(reversedColors, reversedAlphas);
}

}  // namespace Tovik::Base::GradientExtensions
