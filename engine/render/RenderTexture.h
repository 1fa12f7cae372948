// RenderTexture: an off-screen target of a colour texture (RGBA, 8 bits each) and a depth buffer
// (24 bits with 8 bits of stencil, or none for 0 depth bits), for cameras and pictures.
//
// The GPU objects are made on first use while a GL context is attached to a renderer and freed
// with the texture (with no context the texture stays a size and nothing more); the objects belong
// to that context and are freed only while it lives. SetActive() names the current world's target
// that Picture::ReadPixels reads and that later drawing without a camera target goes to; null is
// the screen. Each world has its own. Sizes in pixels, at least 1. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class RenderTexture {
 public:
  /// A texture of this size; depthBits 0 makes no depth buffer, any other value a 24-bit one.
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depthBits_; }

  /// Makes the GPU objects if they are missing; false when there is no GL context or the driver
  /// refuses the target (with an error).
  bool Create();
  bool IsCreated() const { return framebuffer_ != 0; }
  /// Binds it for drawing (and reading) over its whole size; false when it cannot be made.
  bool Bind();
  /// The GL texture name of the colour (0 until made).
  std::uint32_t ColorTexture() const { return color_; }

  /// Makes `target` (null: the screen) the current world's active target and binds it when its
  /// renderer has a context.
  static void SetActive(std::shared_ptr<RenderTexture> target);
  /// The active target, or null for the screen.
  static std::shared_ptr<RenderTexture> Active();

 private:
  void Release();

  int width_;
  int height_;
  int depthBits_;
  std::uint32_t framebuffer_ = 0;
  std::uint32_t color_ = 0;
  std::uint32_t depth_ = 0;
  std::weak_ptr<const void> context_;  // the life of the context the objects were made in
};

}  // namespace engine
