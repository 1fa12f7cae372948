// Helpers on RGBA colours (glm::vec4: red, green, blue, alpha, each 0 to 1).
#pragma once

#include <glm/vec4.hpp>

namespace Tovik::Base::ColorExtensions {

/// color's red, green and blue with the alpha of the colour alpha.
inline glm::vec4 MixWithAlpha(glm::vec4 color, glm::vec4 alpha) {
  return {color.r, color.g, color.b, alpha.a};
}

/// color's red, green and blue with the given alpha.
inline glm::vec4 MixWithAlpha(glm::vec4 color, float alpha) { return {color.r, color.g, color.b, alpha}; }

}  // namespace Tovik::Base::ColorExtensions
