#include "engine/platform/FrameLoop.h"

#include <emscripten.h>

#include <string>

#include "engine/platform/Probes.h"
#include "engine/platform/src/web/Page.h"

namespace engine {
namespace {

struct RunningLoop {
  std::unique_ptr<FrameLoop> loop;
  long long frames = 0;
  double workMilliseconds = 0.0;      // summed time inside the frames
  double intervalMilliseconds = 0.0;  // summed time from one frame's start to the next's
  double lastStart = 0.0;
};

RunningLoop* current = nullptr;  // the loop the page's animation frames run

void RunOneFrame(void* arg) {
  auto* running = static_cast<RunningLoop*>(arg);
  const double start = emscripten_get_now();
  if (running->lastStart > 0.0) running->intervalMilliseconds += start - running->lastStart;
  running->lastStart = start;
  if (!running->loop->Frame()) {
    emscripten_cancel_main_loop();
    Probes::Set("frames", nullptr);
    running->loop->Finish();
    if (current == running) current = nullptr;
    delete running;
    return;
  }
  ++running->frames;
  running->workMilliseconds += emscripten_get_now() - start;
}

}  // namespace

namespace web {

void RunFrameNow() {
  if (current) RunOneFrame(current);
}

}  // namespace web

int RunFrameLoop(std::unique_ptr<FrameLoop> loop) {
  auto* running = new RunningLoop{std::move(loop)};
  current = running;
  Probes::Set("frames", [running] {
    return "{\"frames\": " + std::to_string(running->frames) +
           ", \"workMilliseconds\": " + std::to_string(running->workMilliseconds) +
           ", \"intervalMilliseconds\": " + std::to_string(running->intervalMilliseconds) + "}";
  });
  // 0 frames a second: on the page's animation frames. The call returns; main() then ends and the
  // page keeps the program running for the frames.
  emscripten_set_main_loop_arg(&RunOneFrame, running, 0, EM_FALSE);
  return 0;
}

}  // namespace engine
