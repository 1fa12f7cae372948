// PlayVolume: puts items that leave the board back onto it, so that nothing a level needs is lost.
//
// The volume is the space over the board's inner area (Board on the same object), widened by
// `margin` metres on every side and reaching `margin` below the floor. Every frame it looks at the
// loose items of the level the board belongs to (the items below the board's parent object that
// physics moves: not kinematic, not merging, not dragged, not a part inside a composite). An item
// that has been outside for `graceSeconds` (thrown over a wall, pushed through the floor) is put
// back: it is placed `dropHeight` metres above a random point of the inner area, keeps its
// rotation, loses its velocity and falls in again. `returned` counts the items put back.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/Object.h"

class AItem;
class Board;

class PlayVolume : public engine::Component {
  M3D_TYPE(PlayVolume, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<PlayVolume>& type);

  float margin = 0.6f;         // metres beyond the walls and below the floor that still count as in
  float graceSeconds = 0.25f;  // seconds outside before an item is put back
  float dropHeight = 2.0f;     // metres above the floor an item is dropped in from
  float edgeInset = 0.8f;      // metres kept clear of the walls when choosing the drop point

  /// Items put back so far.
  int Returned() const { return returned_; }

 protected:
  void OnUpdate() override;

 private:
  struct Outside {
    engine::Ref<AItem> item;
    float seconds = 0.0f;
  };
  void PutBack(AItem& item, const Board& board);

  std::vector<Outside> outside_;
  std::vector<Outside> stillOutside_;  // this frame's outside_, swapped in at the end
  engine::ComponentCache<AItem> items_;
  int returned_ = 0;
};
