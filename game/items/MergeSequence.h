// MergeSequence: two paired items turning into their result.
//
// Started by a tap or a drop (AItem::StartMerge) on the first input, the item selected first or
// dragged; it lives on that item's object for the length of the merge. In order:
//   1. both inputs leave play (AItem::EnterMerge: kinematic, colliders off, first input first) and
//      are drawn to the merge point, the midpoint of the two at height 1.4, in 0.24 s (in-cubic);
//   2. the result is made (AItem::Merge), takes in the inputs' parts (AItem::CollectFrom) and is
//      placed 1 m above the merge point;
//   3. a finished result (complete, no result of its own) is shown: the finished item that still
//      stands at the display spot moves to its shelf place first (DisplayPlaces.h), the new one
//      turns to 90 degrees, moves to the display spot in 0.4 s and spins (360 degrees per 4.4 s),
//      and ItemCompleteEvent is raised 0.8 s into that; any other result is tossed back into play
//      with a hop towards the level centre and a random spin, and MergeEvent is raised at once,
//      with PartSnapEvent first when the result is a composite still missing parts;
//   4. the merge effect plays at the result, the result's first active blink is triggered, and the
//      inputs that are not the result are destroyed.
// Exactly one of MergeEvent and ItemCompleteEvent is raised per merge. If either input goes away
// during the approach, nothing is made and the other comes back into play (AItem::ReturnToPlay);
// that holds also when the first input, which carries the sequence, is the one that goes.
// Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class AItem;

class MergeSequence : public engine::Component {
  M3D_TYPE(MergeSequence, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<MergeSequence>& type);

  /// The fixed world point that intermediate results hop towards.
  static constexpr glm::vec3 kLevelCenter{0.0f, 0.0f, -0.5f};
  /// Height of the merge point, and the approach's seconds.
  static constexpr float kMergeHeight = 1.4f;
  static constexpr float kApproachSeconds = 0.24f;
  /// The finished item's move to the display spot, one turn of its spin, and when it is reported.
  static constexpr float kDisplayMoveSeconds = 0.4f;
  static constexpr float kSpinSeconds = 4.4f;
  static constexpr int kSpinLoops = 1200;
  static constexpr float kCompleteEventAt = 0.8f;

  /// Starts the merge of two items in play on a sequence added to `first`'s object; its first
  /// step runs at once. Null when it cannot start (the caller checked that both are in play).
  static MergeSequence* Start(AItem& first, AItem& second);

  /// The inputs while the merge runs (empty once it has ended).
  AItem* First() const { return first_.Get(); }
  AItem* Second() const { return second_.Get(); }

 protected:
  void OnDestroy() override;

 private:
  engine::Routine Run();
  /// Makes and places the result, shows or tosses it and raises its event; returns the result.
  AItem* Finish(AItem& first, AItem& second, glm::vec3 mergePos);
  static void ShowFinished(AItem& result);
  /// Puts a surviving input back into play, once.
  void Release();

  engine::Ref<AItem> first_;
  engine::Ref<AItem> second_;
};
