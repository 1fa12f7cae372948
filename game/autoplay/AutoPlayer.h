// A bot that plays the game through the real input road, for `merge3d --autoplay` and smoke tests.
//
// Every `pause` seconds it makes one move with scripted fingers, so that the touch package, the ray
// casts, the selection and the merge run as for a player:
//   - when the game-done panel is up, it taps the next button;
//   - otherwise, once no merge is playing, it picks two items of the level in play that can merge
//     and that a player can see: both in play, at rest (slower than `restSpeed`), and each with a
//     point on the screen, below the top band, where a ray from the camera meets that item first.
//     Like a player who thinks ahead, it takes the first such pair whose merge leaves a level that
//     can still end (LevelChecker::CanFinishAfter, with the right item running the merge), and any
//     pair when none does. In tap mode it taps one and then the other; in drag mode it puts a
//     finger on the first, slides it over the second in `dragFrames` frames, holds it there and
//     lifts it. When the level can end but no pair it may take is in sight, it drags an item that
//     hides another out of the way, as a player would.
// An item that is off screen or hidden is never picked while another pair is there to see. The
// bot aims as a player does, at the picture on the screen: a finger the bot puts down or moves is
// aimed at the end of a frame, after the cameras have moved, so it lands where the item shows in
// that frame's picture, which is the camera pose the next frame's touch reads the finger against
// (aiming from a routine would use the pose of the frame before, and miss an item while the camera
// blends or shakes). The bot knows the game only through what a player sees (items on screen,
// buttons) and the merge rule. It says when it is stuck: a move that started no merge is logged as
// a warning, and so is a level in play with no pair to pick for `stallSeconds`.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class AItem;
class Level;

class AutoPlayer : public engine::Component {
  M3D_TYPE(AutoPlayer, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<AutoPlayer>& type);

  float pause = 0.3f;         // seconds between two moves
  float restSpeed = 0.8f;     // m/s: items faster than this are still falling or rolling
  int dragFrames = 12;        // frames a drag takes from the first item to the second
  float stallSeconds = 6.0f;  // seconds without a pair before the bot says it is stuck

  int merges = 0;       // moves that started a merge
  int levels = 0;       // next buttons tapped
  int failedMoves = 0;  // moves that started no merge
  int movedAside = 0;   // items dragged out of the way of a hidden one

 protected:
  void OnStart() override;

 private:
  /// An item a player could pick now: in play, at rest and in sight. The point a finger goes to
  /// is aimed at as it goes there (AimAtEndOfFrame).
  struct Pick {
    engine::Ref<AItem> item;
  };

  engine::Routine Play();
  /// Makes one move on the level in play; false when there is no pair a player could pick.
  engine::Routine MergeAPair(bool& moved);
  /// Waits `count` frames.
  engine::Routine Frames(int count);
  /// The point a finger is aimed at, filled at the end of the frame it was asked in.
  using Aimed = std::shared_ptr<std::optional<glm::vec2>>;
  /// At the end of this frame, once the cameras have moved, asks `aim` for a screen point and,
  /// when it gives one, hands it to `act`, which schedules the finger's events from the next frame
  /// on. Await the next frame, then read the point (empty when `aim` gave none or the bot went
  /// away). Not a routine of its own, so that no routine's co_await holds the two callbacks.
  Aimed AimAtEndOfFrame(std::function<std::optional<glm::vec2>()> aim, std::function<void(glm::vec2)> act);
  /// A quick tap on the item where it shows, and the frames a player takes before the next tap; an
  /// item out of sight is looked for a few times first, as something may pass in front of it for a
  /// moment. `at` is where it tapped, empty when the item stayed out of sight (nothing was tapped).
  engine::Routine TapOn(engine::Ref<AItem> item, std::optional<glm::vec2>& at);
  /// Tap mode: selects `a` (tapping off any other selection first), then taps `b`.
  engine::Routine TapBoth(Pick a, Pick b, bool& merged);
  /// Drag mode: drags `a` over `b` and lets go there once `a` hovers over `b`.
  engine::Routine Drag(Pick a, Pick b, bool& merged);
  /// An item in play that hides another from every finger, at a point where it can be picked.
  std::optional<Pick> Occluder(const Level& level) const;
  /// Drags the item to a random spot of the board and lets it go.
  engine::Routine MoveAside(Pick pick);
  /// Taps the game-done panel's next button when that panel is shown; false otherwise.
  bool TapNextButton();
  /// Where on the screen a player would put a finger to pick the item, or nothing when it is off
  /// screen, under the top band, or hidden behind something else (or gone).
  std::optional<glm::vec2> Aim(const AItem& item) const;
  std::optional<glm::vec2> Aim(const engine::Ref<AItem>& item) const;
  /// The point of the item where a finger aimed at it meets it, as an offset from the item's
  /// position (world axes), or nothing when the item is out of sight.
  std::optional<glm::vec3> SpotOn(const AItem& item) const;

  float stalledFor_ = 0.0f;
  bool stallReported_ = false;
  bool wasWinnable_ = false;  // the level in play could end when the bot last looked
  std::string lastMove_;      // the items of the bot's last move, for its messages
};

/// Makes AutoPlayer known to data files.
void RegisterAutoPlayTypes();
