// Level: the root component of a level template; it divides play into packs of merges.
//
// The level counts the merges reported on the central bus against the goal of its current pack,
// reports the progress (merges counted in the pack divided by the pack's goal) and, when the goal
// is reached, moves to the next pack: the index moves on and the counter restarts at once, and the
// new goal is set 0.8 s later. Past the end of `packs` the goal is estimated by simulating the
// merges still possible among the items in play (see GoalEstimate). The level is done when a
// finished item is reported and only composite items remain in it: it raises LevelDoneEvent and,
// on that event, activates its ConfettiHat object. A finished item that is not the end of the level
// is sent out of the way (shrunk beside the board), and stays in play.
//
// Items in play are the active item components below the level that are not parts inside another
// item (a composite's part slots) and are not being destroyed. A goal of 0 is reached by the first
// merge; its progress is reported as 1 (a goal of nothing is always met).
//
// Lifecycle: the level subscribes to MergeEvent, LevelDoneEvent and ItemCompleteEvent before its
// first frame; the subscriptions and the pack routine end with it. It talks to
// nothing but the bus and its own descendants. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/eventbus/Subscription.h"
#include "game/events/GameEvents.h"
#include "game/level/Pack.h"

class AItem;

class Level : public engine::Component {
  M3D_TYPE(Level, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Level>& type);

  /// Seconds between reaching a goal and setting the next one.
  static constexpr float kPackDelay = 0.8f;
  /// How a finished item that does not end the level is sent to its shelf place (DisplayPlaces.h).
  static constexpr float kAwayDelay = 0.4f;
  static constexpr float kAwaySeconds = 0.2f;
  static constexpr float kAwayScale = 0.2f;

  /// The packs in playing order (set in data).
  std::vector<Pack> packs;

  /// Index of the current pack; it may run past the end of `packs`.
  std::int32_t PackIndex() const { return packIndex_; }
  /// Merges counted since the current pack began.
  std::int32_t MergeCounter() const { return mergeCounter_; }
  /// The current goal.
  std::int32_t MergeGoal() const { return mergeGoal_; }

  /// The number of merges the items in play still allow, found by pairing them greedily: the first
  /// item (in hierarchy order) that has a partner is paired with its first partner, and the pair is
  /// replaced by the result template; repeated until no pair is left. Only items with a result
  /// take part, and a template never pairs with itself.
  std::int32_t GoalEstimate() const;
  /// The active items below the level that are in play (see above), in hierarchy order.
  std::vector<AItem*> ItemsInPlay() const;

 protected:
  void OnStart() override;

 private:
  // Bus handlers.
  void ItemsMerged(MergeEvent& eventdata);
  void ItemCompleted(ItemCompleteEvent& eventdata);
  void LevelCompleted(LevelDoneEvent& eventdata);

  /// The goal of the pack at `index`: its merges, or the estimate past the end of the list.
  std::int32_t GetGoal(std::int32_t index) const;
  /// Moves to the next pack at once and sets its goal after kPackDelay.
  engine::Routine AddPackCo();
  void RaiseProgress() const;

  std::int32_t packIndex_ = 0;
  std::int32_t mergeCounter_ = 0;
  std::int32_t mergeGoal_ = 0;
  std::vector<engine::Subscription> subscriptions_;
};
