/*
 * Times how long each loose item has been outside the board's volume and drops it back in when its
 * time is up. OnUpdate rebuilds the list every frame, carrying seconds over from the previous one.
 * An item that is inside again, held or gone is not carried over, so its next absence counts from
 * zero.
 */
#include "game/board/PlayVolume.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/board/Board.h"
#include "game/items/AItem.h"

void PlayVolume::Describe(engine::TypeBuilder<PlayVolume>& type) {
  type.Field("margin", &PlayVolume::margin).Range(0.0f, 100.0f);
  type.Field("graceSeconds", &PlayVolume::graceSeconds).Range(0.0f, 1.0f);
  type.Field("dropHeight", &PlayVolume::dropHeight).Range(0.0f, 100.0f);
  type.Field("edgeInset", &PlayVolume::edgeInset).Range(0.0f, 100.0f);
}

void PlayVolume::OnUpdate() {
  const Board* board = Owner().GetComponent<Board>();
  if (!board) return;
  // A board without a parent searches below its own object instead.
  engine::SceneObject& level = Owner().Parent() ? *Owner().Parent() : Owner();
  const float dt = engine::Time::DeltaTime();

  stillOutside_.clear();
  for (AItem* item : items_.Below(level)) {
    // Part items inside a composite lose their body at its set-up; kinematic ones are held by the
    // game (a merge, the display spot, the shelf for finished items).
    engine::RigidBody* body = item->Body();
    if (!body || !body->Enabled() || body->IsKinematic() || item->IsMerging() || item->IsDragged()) continue;
    if (board->Contains(item->GetTransform().Position(), margin)) continue;
    auto known = std::find_if(outside_.begin(), outside_.end(),
                              [&](const Outside& o) { return o.item.Get() == item; });
    const float seconds = (known != outside_.end() ? known->seconds : 0.0f) + dt;
    // With 0.1 second frames and a grace of 0.25 the item goes back on the third frame outside; a
    // grace of 0 returns it on the first.
    if (seconds >= graceSeconds) {
      PutBack(*item, *board);
    } else {
      stillOutside_.push_back({item, seconds});
    }
  }
  outside_.swap(stillOutside_);
}

void PlayVolume::PutBack(AItem& item, const Board& board) {
  // A 7 by 10 board with an inset of 0.8 leaves 5.4 by 8.4, so x falls within 2.7 of the middle.
  // An inset too large for the board clamps to zero and picks the middle.
  const glm::vec2 inner = glm::max(board.size - glm::vec2(2.0f * edgeInset), glm::vec2(0.0f));
  const glm::vec2 uv = board.size.x > 0.0f && board.size.y > 0.0f
                           ? glm::vec2(0.5f) + (glm::vec2(engine::Random::Value(), engine::Random::Value()) -
                                                glm::vec2(0.5f)) *
                                                   inner / board.size
                           : glm::vec2(0.5f);
  const glm::vec3 from = item.GetTransform().Position();
  // The drop height counts from the walls' top: 0.9 + 2.0 places the item 2.9 metres above the
  // floor.
  item.GetTransform().SetPosition(board.PointAbove(uv, board.wallHeight + dropHeight));
  if (engine::RigidBody* body = item.Body()) {
    // Without this the item would keep the speed that carried it out.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->WakeUp();
  }
  ++returned_;
  engine::Log::Info("PlayVolume: " + item.Owner().Name() + " left the board at (" + std::to_string(from.x) +
                    ", " + std::to_string(from.y) + ", " + std::to_string(from.z) +
                    ") and is dropped back in");
}
