// The size of the screen the game draws to, in pixels: the window's drawable size, set by the
// platform when the window opens or changes size (tests and headless runs may set it). Screen
// positions everywhere are pixels with the origin at the bottom-left corner, y up.
//
// Physical sizes (a finger's reach in millimetres) need the screen's density: the platform gives
// it where the device reports a true one (phones); elsewhere the screen is taken to be as wide as
// a phone held upright, kAssumedShortSideMillimetres on its shorter side, since the game is laid
// out for one.
#pragma once

#include <algorithm>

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

  /// Millimetres that the shorter side of a screen of unknown density is taken to measure.
  static constexpr float kAssumedShortSideMillimetres = 65.0f;
  /// Dots per inch as the device reports them; 0 when unknown.
  static float Dpi() { return dpi_; }
  /// Called by the platform when the device reports its density; 0 or less means unknown.
  static void SetDpi(float dpi) { dpi_ = dpi > 0.0f ? dpi : 0.0f; }
  /// Pixels in one millimetre of the screen (see above for a screen of unknown density).
  static float PixelsPerMillimetre() {
    if (dpi_ > 0.0f) return dpi_ / 25.4f;
    return static_cast<float>(std::min(width_, height_)) / kAssumedShortSideMillimetres;
  }

 private:
  static inline int width_ = 540;
  static inline int height_ = 960;
  static inline float dpi_ = 0.0f;
};

}  // namespace engine
