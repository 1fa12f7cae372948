#include "engine/tween/TweenWait.h"

#include <algorithm>

#include "engine/tween/TweenRunner.h"
#include "engine/tween/src/TweenRecord.h"

namespace engine {

TweenWait::TweenWait(const Tween& tween) {
  detail::TweenRecord* r = tween.Record();
  if (!r) return;
  if (r->complete) {
    readyResult = true;
    return;
  }
  // Waits of routines that have ended since hold only the record's share.
  std::erase_if(r->waiters, [](const auto& w) { return w.use_count() == 1; });
  state = std::make_shared<detail::TweenWaitState>();
  r->waiters.push_back(state);
}

void TweenWait::Fill(RoutineWait& wait) const {
  wait.kind = RoutineWait::Kind::Condition;
  // Counted from the frame before, so that the runner's pass after the step of this very frame may
  // already resume the routine.
  const std::uint64_t now = detail::FrameNow();
  wait.afterFrame = now > 0 ? now - 1 : 0;
  wait.condition = [s = state] { return s->ended; };
}

}  // namespace engine
