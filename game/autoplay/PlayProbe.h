// PlayProbe: the state of play as a player sees it, told as JSON to a driver outside the program
// (the browser test, through the platform's probes), which then plays by tapping the screen.
//
// Report() tells:
//   "savedLevel"  the level number the save game holds (it moves on as soon as a level is won);
//   "playing"     a level is in play and its game-done panel is not up;
//   "done"        the game-done panel is up; "next" is then the centre of its next button;
//   "merging"     a merge plays (its result is not there to pick yet);
//   "screen"      the screen's width and height in pixels;
//   "items"       every unfinished item of the level in play: its object's name, its screen point
//                 ("x", "y": pixels, origin bottom-left) where a ray from the camera meets it
//                 first (none when it is hidden or off the screen's free part), "atRest" and
//                 "selected";
//   "pairs"       index pairs of items that are both in sight and at rest and can merge, the
//                 ones whose merge leaves a level that can still end first, the item to pick first
//                 first in each pair.
// It only looks: nothing in the game changes. Main thread only, between frames or in one.
#pragma once

#include <string>

namespace engine {
class World;
}

class PlayProbe {
 public:
  /// The state of play in `world` (see above).
  static std::string Report(engine::World& world);
};
