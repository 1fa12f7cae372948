// Text: a UTF-8 text drawn in its rectangle with a font, a size and an alignment.
//
// Lines break at '\n' only; a line longer than the rectangle runs over its edges. The block of
// lines is placed in the rectangle by the alignment: horizontally each line to the left, centre
// or right; vertically the block to the top, middle or bottom (the block's height is the number
// of lines times the line height, its top the first line's ascent). `fontSize` is in canvas
// units; glyphs are baked for the pixel size they cover on screen. See UiGraphic for colour and
// raycast target. Without a font nothing is drawn.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAlignment> {
  static std::vector<std::string_view> Names() {
    return {"upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
            "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};
  }
};

class Text : public UiGraphic {
  M3D_TYPE(Text, UiGraphic)

 public:
  static void Describe(TypeBuilder<Text>& type);

  std::string text;
  std::shared_ptr<Font> font;
  float fontSize = 32.0f;  // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;
  float lineSpacing = 1.0f;  // times the font's line height

  /// Width of the widest line and height of all lines, in canvas units; (0, 0) without a font.
  glm::vec2 Measure() const;

  void BuildGeometry(UiMeshBuilder& out, const UiRectangle& rect, float pixelsPerUnit,
                     glm::vec4 tint) const override;

 private:
  struct Line {
    std::size_t start = 0, length = 0;  // in decoded_
  };
  /// The lines of `text`, decoded again only when the text changed since the last call (a text is
  /// drawn every frame and changes seldom).
  const std::vector<Line>& Lines() const;
  std::u32string_view LineText(const Line& line) const {
    return std::u32string_view(decoded_).substr(line.start, line.length);
  }

  mutable std::string decodedText_;  // the text decoded_ holds
  mutable bool decodedOnce_ = false;
  mutable std::u32string decoded_;   // its characters, '\r' left out
  mutable std::vector<Line> lines_;  // at least one
};

}  // namespace engine
