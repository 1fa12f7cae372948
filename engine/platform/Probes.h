// Probes: named read-only reports that the running program gives to a driver outside it, such as
// the browser test, which taps a phone page and asks the game what it shows.
//
// A probe is a function returning text (JSON by convention). Set() adds or replaces one; Report()
// calls it, or gives "" for an unknown name. In the browser, the page asks through
// window.merge3dProbe(name), between frames; the desktop has no outside driver, and its tests ask
// through Report(). The browser's frame loop adds "frames": the frames run so far, and the summed
// milliseconds of the work inside them and of the time between their starts. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Probes {
 public:
  using Reporter = std::function<std::string()>;
  /// Adds the probe under `name`, or replaces the one there; an empty function removes it.
  static void Set(std::string_view name, Reporter report);
  /// The probe's report, or "" when no probe has that name.
  static std::string Report(std::string_view name);
};

}  // namespace engine
