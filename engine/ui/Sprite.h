// Sprite: a picture for UI images, read from a PNG file, as a data asset.
//
//   {"type": "Sprite", "image": "ui/hand.png"}
// The path is relative to the assets folder; the file is decoded once, when the asset loads.
// Images draw a sprite sampled at the nearest texel, at most one sample per pixel on screen (so a
// large picture in a small rectangle costs what the rectangle's pixels cost). A sprite whose file
// is missing or not an image has no pixels and draws nothing (with an error when it loads).
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/render/Picture.h"

namespace engine {

class Sprite : public DataAsset {
  M3D_TYPE(Sprite, DataAsset)

 public:
  static void Describe(TypeBuilder<Sprite>& type);

  std::string image;  // PNG file, relative to the assets folder

  /// Decodes `image` through the current asset cache.
  void OnLoad() override;
  /// Uses a picture made in code in place of a file.
  void SetPicture(Picture picture) { picture_ = std::move(picture); }

  bool HasPixels() const { return picture_.has_value(); }
  int Width() const { return picture_ ? picture_->Width() : 0; }
  int Height() const { return picture_ ? picture_->Height() : 0; }
  /// The texel at column x, row y counted from the BOTTOM (as canvas units run), RGBA 0..1.
  glm::vec4 Texel(int x, int y) const;

 private:
  std::optional<Picture> picture_;
};

}  // namespace engine
