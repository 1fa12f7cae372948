/*
 * An image in main memory, 3 or 4 bytes a pixel, packed without padding and with the top row
 * first. It is filled pixel by pixel, from the active GL target or from encoded bytes, and goes
 * out as PNG. Pixel (x, y) starts at byte (y * width + x) * channels, which the readers, writers
 * and encoder all rely on.
 */
#include "engine/render/Picture.h"

#include <limits>

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

Picture::Picture(int width, int height, PictureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  // Uses the clamped members, not the parameters, so even a 0 x 0 request holds one pixel. Zero
  // bytes mean black, and transparent where there is alpha.
  bytes_.assign(static_cast<std::size_t>(width_) * height_ * Channels(), 0);
}

glm::vec4 Picture::Pixel(int x, int y) const {
  // Outside the picture, reads give opaque black and SetPixel does nothing.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 1};
  const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * Channels()];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, Channels() == 4 ? p[3] / 255.0f : 1.0f};
}

void Picture::SetPixel(int x, int y, glm::vec4 rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * Channels()];
  // 1.2 is clamped and stored as 255; 0.5 gives 127.5, which rounds to 128. An RGB picture drops
  // the alpha.
  for (int c = 0; c < Channels(); ++c)
    p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(rgba[c], 0.0f, 1.0f) * 255.0f));
}

bool Picture::ReadPixels(int x, int y, int w, int h) {
  if (!Renderer::Live()) {
    Log::Warning("Picture::ReadPixels(): no GL context; nothing read");
    return false;
  }
  // Only the size is clipped to the picture; x and y count from the target's lower left corner, as
  // GL does. The result lands in the picture's top left corner and the rest keeps its old pixels.
  w = std::min(w, width_);
  h = std::min(h, height_);
  if (w <= 0 || h <= 0) return false;
  auto target = RenderTexture::Active();
  if (target) {
    if (!target->Bind()) return false;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // RGBA bytes are the one read format every GL and GLES driver must give.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  // The copy below expects rows without gaps. Under an alignment of 8 left by other code, a row of
  // 3 pixels would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (int row = 0; row < h; ++row) {
    // GL delivers the bottom row first: with h = 3, picture row 0 comes from read row 2. The
    // source steps by w, the destination by the full width.
    const std::uint8_t* from = &rgba[static_cast<std::size_t>(h - 1 - row) * w * 4];
    std::uint8_t* to = &bytes_[static_cast<std::size_t>(row) * width_ * Channels()];
    for (int col = 0; col < w; ++col)
      for (int c = 0; c < Channels(); ++c) to[col * Channels() + c] = from[col * 4 + c];
  }
  return true;
}

std::vector<std::uint8_t> Picture::EncodePng() const {
  std::vector<std::uint8_t> png;
  // Captures nothing, so that it converts to the C callback the encoder takes; the vector travels
  // through the context pointer.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width_, height_, Channels(), bytes_.data(),
                              width_ * Channels())) {
    Log::Error("Picture::EncodePng(): the encoder failed");
    png.clear();
  }
  return png;
}

bool Picture::WritePng(const std::filesystem::path& path) const {
  const std::vector<std::uint8_t> png = EncodePng();
  // Empty means the encoder failed, which EncodePng has logged.
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that did not open also leaves the stream failed, so one test covers both.
  if (!out) {
    Log::Error("Picture::WritePng(): cannot write " + path.string());
    return false;
  }
  return true;
}

// Each failure returns nullopt, with the reason in `failure` if given and in the log otherwise.
std::optional<Picture> Picture::DecodePng(std::span<const std::uint8_t> bytes, std::string* failure) {
  auto fail = [failure](const std::string& reason) -> std::optional<Picture> {
    if (failure) {
      *failure = reason;
    } else {
      Log::Error("Picture::DecodePng(): not an image: " + reason);
    }
    return std::nullopt;
  };
  // stb_image takes the length as an int.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return fail("too large");
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header alone first: a damaged one can claim a picture too large to hold.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) return fail(stbi_failure_reason());
  // Multiplied as long long: 50000 x 50000 would overflow an int.
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxDecodedPixels) {
    return fail(std::to_string(w) + " x " + std::to_string(h) + " pixels is more than it may hold");
  }
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 0);
  if (!data) return fail(stbi_failure_reason());
  // The loader was asked to keep the file's channels: 1 is grey, 2 grey with alpha, 3 RGB, 4 RGBA.
  // Alpha is thus the last channel, and grey is spread over all three colours below.
  const bool alpha = channels == 2 || channels == 4;
  Picture picture(w, h, alpha ? PictureFormat::RGBA32 : PictureFormat::RGB24);
  for (int i = 0; i < w * h; ++i) {
    const stbi_uc* p = data + static_cast<std::size_t>(i) * channels;
    const bool grey = channels < 3;
    const glm::vec4 rgba{p[0] / 255.0f, (grey ? p[0] : p[1]) / 255.0f, (grey ? p[0] : p[2]) / 255.0f,
                         alpha ? p[channels - 1] / 255.0f : 1.0f};
    picture.SetPixel(i % w, i / w, rgba);
  }
  stbi_image_free(data);
  return picture;
}

}  // namespace engine
