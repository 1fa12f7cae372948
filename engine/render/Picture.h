// Picture: an image in memory, rows from the top, 8 bits per channel (RGB24 or RGBA32).
//
// ReadPixels() copies a rectangle of the active render target (RenderTexture::Active(), or the
// screen) into the picture; the rectangle is given in target pixels from the bottom-left, as
// everything on screen is, and GL's bottom-up rows are flipped into the picture's top-down ones.
// EncodePng()/WritePng() write PNG files; DecodePng() reads one back (tools and tests).
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

enum class PictureFormat { RGB24, RGBA32 };

template <>
struct EnumNames<PictureFormat> {
  static std::vector<std::string_view> Names() { return {"RGB24", "RGBA32"}; }
};

class Picture {
 public:
  /// A black (transparent for RGBA32) picture; sizes below 1 become 1.
  Picture(int width, int height, PictureFormat format = PictureFormat::RGB24);

  int Width() const { return width_; }
  int Height() const { return height_; }
  PictureFormat Format() const { return format_; }
  int Channels() const { return format_ == PictureFormat::RGB24 ? 3 : 4; }
  /// The bytes, row after row from the top, Channels() bytes per pixel.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  /// The pixel in column x, row y (row 0 at the top) as 0..1 RGBA (alpha 1 for RGB24); black
  /// outside the picture.
  glm::vec4 Pixel(int x, int y) const;
  void SetPixel(int x, int y, glm::vec4 rgba);

  /// Copies the w x h rectangle whose bottom-left corner is (x, y) of the active target into the
  /// picture's top-left corner. False (with a warning, nothing read) without a GL context; the
  /// rectangle is cut to the picture's size.
  bool ReadPixels(int x, int y, int w, int h);
  /// The picture as a PNG file's bytes (empty on failure, with an error).
  std::vector<std::uint8_t> EncodePng() const;
  /// Writes the PNG file; false (with an error naming the path) when it cannot.
  bool WritePng(const std::filesystem::path& path) const;
  /// Reads a PNG (or other stb-readable) file's bytes into an RGBA32 or RGB24 picture; nothing
  /// (with an error) when they are not an image.
  /// Pictures larger than kMaxDecodedPixels are refused. With `failure`, the reason for a failure
  /// goes there instead of to the log (for callers that name the file in their own message).
  static std::optional<Picture> DecodePng(std::span<const std::uint8_t> bytes, std::string* failure = nullptr);
  static constexpr long long kMaxDecodedPixels = 64ll * 1024 * 1024;

 private:
  int width_;
  int height_;
  PictureFormat format_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
