#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <thread>

namespace engine {

int RunFrameLoop(std::unique_ptr<FrameLoop> loop) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point nextFrame = Clock::now();
  while (loop->Frame()) {
    // Keep to the target frame rate even where the display does not hold the swap back.
    const int rate = loop->TargetFrameRate();
    if (rate <= 0) continue;
    nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const Clock::time_point now = Clock::now();
    if (nextFrame > now) {
      std::this_thread::sleep_until(nextFrame);
    } else {
      nextFrame = now;  // late: do not try to catch up
    }
  }
  return loop->Finish();
}

}  // namespace engine
