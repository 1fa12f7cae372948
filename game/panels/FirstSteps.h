// FirstSteps: help for a player who does not know the next move.
//
// It sits in the game scene and listens to the bus. On the first level (`tutorialLevel`) the hand
// overlay shows the first move on a matching pair of items in play (tap one, then the other; a
// drag in drag mode) from the level's start until the first merge. On every level, when
// `idleSeconds` pass without a merge (counted from the level's start or the last merge), a
// matching pair pulses (AItem::Pulse), and again after each further `idleSeconds` of idling. The
// pair is the first two items in play, in the level's order, that can merge (the same pair the
// hand shows). A level that is done shows no more hints. Main thread only.
#pragma once

#include <vector>

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/eventbus/Subscription.h"
#include "game/events/GameEvents.h"

class AItem;

class FirstSteps : public engine::Component {
  M3D_TYPE(FirstSteps, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<FirstSteps>& type);

  int tutorialLevel = 1;     // the level whose first move the hand shows
  float idleSeconds = 8.0f;  // seconds without a merge before a pair pulses
  int pulses = 3;            // glows of one hint

  /// The first two items in play that can merge, or nulls.
  static std::pair<AItem*, AItem*> MatchingPair();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void LevelStarted(LevelStartEvent& eventdata);
  void ItemsMerged(MergeEvent& eventdata);
  void ItemCompleted(ItemCompleteEvent& eventdata);
  void LevelDone(LevelDoneEvent& eventdata);
  void Merged();
  void StopHand();

  bool handShown_ = false;
  bool playing_ = false;  // a level is in play
  float idle_ = 0.0f;     // seconds since the level's start or its last merge
  std::vector<engine::Subscription> subscriptions_;
};
