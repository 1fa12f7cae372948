// The browser backend's own parts shared by its sources: the canvas the game draws on, and the
// page's events. Not part of the platform's interface.
#pragma once

namespace engine::web {

/// The canvas element of the page (index.html), as emscripten's html5 functions name it.
inline constexpr const char* kCanvas = "#canvas";

/// Sizes the canvas's drawing buffer to its size on the page times the device pixel ratio, and
/// engine::Screen (size and, on touch screens, density) with it; true when the size changed.
bool FitCanvas();

/// Runs the program's next frame at once, outside the animation frames: a hidden page gets none
/// (and one being left gets none ever again), but the app must see the pause, and save, now.
void RunFrameNow();

/// Starts listening to the page's input, size and visibility events (once; later calls do nothing).
void ListenToPage();

}  // namespace engine::web
