#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace engine {
namespace {

// The angle of a direction measured clockwise from straight up, in 0..2pi.
float ClockAngle(glm::vec2 d) {
  float a = std::atan2(d.x, d.y);
  return a < 0.0f ? a + glm::two_pi<float>() : a;
}

// Where the ray from the centre of `r` at clock angle `a` leaves the rectangle.
glm::vec2 BoundaryPoint(const UiRectangle& r, float a) {
  const glm::vec2 c = r.Center(), half = r.size * 0.5f;
  const glm::vec2 d{std::sin(a), std::cos(a)};
  float t = std::numeric_limits<float>::max();
  if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
  if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
  return c + d * t;
}

// The wedge from 12 o'clock clockwise over `turn` (0..1) of the rectangle, as a fan; the corners
// inside the wedge are points of it, so each triangle lies along one straight edge.
void AddRadial(UiMeshBuilder& out, const UiRectangle& r, float turn, glm::vec4 color) {
  const float end = turn * glm::two_pi<float>();
  std::vector<float> angles{0.0f};
  const glm::vec2 corners[] = {r.Max(), {r.Max().x, r.min.y}, r.min, {r.min.x, r.Max().y}};
  std::vector<float> cornerAngles;
  for (glm::vec2 corner : corners) cornerAngles.push_back(ClockAngle(corner - r.Center()));
  std::sort(cornerAngles.begin(), cornerAngles.end());
  for (float a : cornerAngles) {
    if (a > 0.0f && a < end) angles.push_back(a);
  }
  angles.push_back(end);
  const glm::vec2 c = r.Center();
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    out.AddTriangle(c, BoundaryPoint(r, angles[i]), BoundaryPoint(r, angles[i + 1]), color);
  }
}

}  // namespace

void Image::Describe(TypeBuilder<Image>& type) {
  type.Field("sprite", &Image::sprite);
  type.Field("fillMethod", &Image::fillMethod);
  type.Field("fillAmount", &Image::fillAmount).Range(0.0f, 1.0f);
}

float Image::FillAmount() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::BuildGeometry(UiMeshBuilder& out, const UiRectangle& rect, float pixelsPerUnit,
                          glm::vec4 tint) const {
  const glm::vec4 base = color * tint;
  const float fill = fillMethod == FillMethod::None ? 1.0f : FillAmount();
  if (fill <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;

  // The part of the rectangle that shows, for the straight fills.
  UiRectangle shown = rect;
  if (fillMethod == FillMethod::Horizontal) shown.size.x *= fill;
  if (fillMethod == FillMethod::Vertical) shown.size.y *= fill;

  if (!sprite || !sprite->HasPixels()) {
    if (fillMethod == FillMethod::Radial && fill < 1.0f) {
      AddRadial(out, rect, fill, base);
    } else {
      out.AddQuad(shown.min, shown.Max(), base);
    }
    return;
  }

  // A sprite: nearest texels on a grid of at most one cell per pixel on screen; runs of equal
  // cells in a row become one quad.
  const int cellsX = std::clamp(static_cast<int>(std::ceil(rect.size.x * pixelsPerUnit)), 1, sprite->Width());
  const int cellsY =
      std::clamp(static_cast<int>(std::ceil(rect.size.y * pixelsPerUnit)), 1, sprite->Height());
  const glm::vec2 cell = rect.size / glm::vec2(cellsX, cellsY);
  const float end = fill * glm::two_pi<float>();
  auto shows = [&](int x, int y) {
    const glm::vec2 centre = rect.min + (glm::vec2(x, y) + 0.5f) * cell;
    if (fillMethod == FillMethod::Radial && fill < 1.0f) return ClockAngle(centre - rect.Center()) <= end;
    return shown.Contains(centre);
  };
  auto texel = [&](int x, int y) {
    const int tx = std::min(sprite->Width() - 1, x * sprite->Width() / cellsX);
    const int ty = std::min(sprite->Height() - 1, y * sprite->Height() / cellsY);
    return sprite->Texel(tx, ty);
  };
  for (int y = 0; y < cellsY; ++y) {
    int x = 0;
    while (x < cellsX) {
      const glm::vec4 c = texel(x, y);
      if (c.a <= 0.0f || !shows(x, y)) {
        ++x;
        continue;
      }
      int runEnd = x + 1;
      while (runEnd < cellsX && texel(runEnd, y) == c && shows(runEnd, y)) ++runEnd;
      const glm::vec2 min = rect.min + glm::vec2(x, y) * cell;
      const glm::vec2 max = rect.min + glm::vec2(runEnd, y + 1) * cell;
      // A straight fill cuts the last cell at the fill's edge.
      out.AddQuad(min, glm::min(max, shown.Max()), c * base);
      x = runEnd;
    }
  }
}

}  // namespace engine
