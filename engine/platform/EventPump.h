// The event pump: SDL's pending events become input events, and what the app must act on.
//
// PumpPlatformEvents() reads every event SDL has queued, once per frame before the frame runs. Keys,
// mouse, wheel, touches and focus loss are pushed to the input state, which applies them at the
// frame's Input stage. Positions are converted to the engine's screen pixels, origin bottom-left:
// SDL's mouse is in window points from the top-left (scaled by the drawable size on dense screens),
// its touches are 0..1 of the window from the top-left (mapped onto 0 .. size - 1, as mouse pixels
// are). Key repeats are dropped (a held key is one press), as are the mouse events SDL makes up
// from touches and the touches it makes up from the mouse, since the input state turns both kinds
// into fingers itself. A window size change sets engine::Screen to the new drawable size before
// later events are converted. Going to the background lets go of everything held. The browser
// backend pumps the page's events the same way (src/web/EventPump.cpp). Main thread only.
#pragma once

namespace engine {

class InputState;

/// What the pumped events ask of the app, beyond input.
struct PlatformEvents {
  bool quitRequested = false;  // the window was closed or the system ends the app
  bool resized = false;        // the drawable size changed; engine::Screen has the new size
  bool paused = false;         // the app went to the background (send OnAppPause(true))
  bool resumed = false;        // the app came back to the foreground (send OnAppPause(false));
                               // both are set when it went and came back within one pump
};

/// Reads all pending SDL events into `input` and returns what the app must act on. SDL's event
/// subsystem must have been started (Platform::Start()); without it there is nothing to read.
PlatformEvents PumpPlatformEvents(InputState& input);

}  // namespace engine
