// The size of the screen the game draws to, in pixels: the window's drawable size, set by the
// platform when the window opens or changes size (tests and headless runs may set it). Screen
// positions everywhere are pixels with the origin at the bottom-left corner, y up.
#pragma once

namespace engine {

class Screen {
 public:
  /// Width of the screen in pixels (540 until the platform says otherwise).
  static int Width() { return width_; }
  /// Height of the screen in pixels (960 until the platform says otherwise).
  static int Height() { return height_; }
  /// Called by the platform on open and resize; sizes below one pixel become one.
  static void SetSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
  }

 private:
  static inline int width_ = 540;
  static inline int height_ = 960;
};

}  // namespace engine
