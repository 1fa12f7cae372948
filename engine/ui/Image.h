// Image: a rectangle in its colour, or a sprite tinted by it, optionally filled in part.
//
// With a fill method other than None only a part is drawn, by `fillAmount` (0..1, clamped):
//   Horizontal  from the left edge to the right;
//   Vertical    from the bottom edge up;
//   Radial      a wedge about the centre, from straight up, clockwise, fillAmount of a full turn.
// A sprite is stretched over the rectangle; with a fill, the sprite samples whose centres lie in
// the filled part are drawn. See UiGraphic for colour and raycast target.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };

template <>
struct EnumNames<FillMethod> {
  static std::vector<std::string_view> Names() { return {"none", "horizontal", "vertical", "radial"}; }
};

class Image : public UiGraphic {
  M3D_TYPE(Image, UiGraphic)

 public:
  static void Describe(TypeBuilder<Image>& type);

  std::shared_ptr<Sprite> sprite;  // null: a plain rectangle
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;

  /// The fill amount, clamped to 0..1.
  float FillAmount() const;
  /// Sets the fill amount, clamped to 0..1.
  void SetFillAmount(float amount);

  void BuildGeometry(UiMeshBuilder& out, const UiRectangle& rect, float pixelsPerUnit,
                     glm::vec4 tint) const override;
};

}  // namespace engine
