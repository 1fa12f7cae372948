#include "engine/ui/Sprite.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

void Sprite::Describe(TypeBuilder<Sprite>& type) { type.Field("image", &Sprite::image); }

void Sprite::OnLoad() {
  picture_.reset();
  Assets* assets = Assets::Current();
  if (!assets) {
    Log::Error("Sprite::OnLoad(): no asset cache to read " + image + " (for " + AssetPath() + ")");
    return;
  }
  auto file = assets->Resolve(image, "Sprite::OnLoad()");
  if (!file) return;
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log::Error("Sprite::OnLoad(): " + image + " not found (for " + AssetPath() + ")");
    return;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  picture_ = Picture::DecodePng(bytes);
  if (!picture_) Log::Error("Sprite::OnLoad(): " + image + " is not an image (for " + AssetPath() + ")");
}

glm::vec4 Sprite::Texel(int x, int y) const {
  if (!picture_) return glm::vec4(0.0f);
  return picture_->Pixel(x, picture_->Height() - 1 - y);
}

}  // namespace engine
