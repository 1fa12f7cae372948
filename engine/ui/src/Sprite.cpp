/*
 * Decodes a sprite's PNG when the asset loads and serves its texels with y counted from the bottom
 * row up; without a picture, texels read as transparent black.
 */
#include "engine/ui/Sprite.h"

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

void Sprite::Describe(TypeBuilder<Sprite>& type) { type.Field("image", &Sprite::image); }

void Sprite::OnLoad() {
  // Dropped first, so that a reload that fails leaves no picture instead of the old one.
  picture_.reset();
  Assets* assets = Assets::Current();
  if (!assets) {
    Log::Error("Sprite::OnLoad(): no asset cache to read " + image + " (for " + AssetPath() + ")");
    return;
  }
  auto bytes = assets->ReadFileBytes(image, "Sprite::OnLoad()", AssetPath(), "image");
  if (!bytes) return;
  std::string failure;
  picture_ = Picture::DecodePng(*bytes, &failure);
  if (!picture_) Log::Error("Sprite::OnLoad(): " + image + " is not an image (" + failure + ") (for " + AssetPath() + ")");
}

glm::vec4 Sprite::Texel(int x, int y) const {
  if (!picture_) return glm::vec4(0.0f);
  return picture_->Pixel(x, picture_->Height() - 1 - y);
}

}  // namespace engine
